#pragma once
// Every reader of outside data, driven by one input each: the fuzz targets
// call these, and the inputs that once broke a reader are run through them
// again by the regression test. A reader may refuse an input (it throws the
// error the programs report); it may not crash, hang or take memory without
// bound, and what it accepts must survive the checks each target makes.

#include <QByteArray>
#include <QList>

namespace quarvel::fuzz {

// "HTML/index.ux", both layouts: the markup, heading clicks, page marks,
// and saving and reading back what was read.
void RunIndex(const QByteArray& input);
// A question file as Vantrel's test window reads it, as Prelox opens and
// imports it, and as its conversion reads the older layouts; the pages and
// the XML of every question read, and a written file read back.
void RunQuestions(const QByteArray& input);
// "vantrel.ini" as Vantrel reads it from a content folder.
void RunVantrelIni(const QByteArray& input);
// The topic list ("questions/test-topics.txt").
void RunTopicList(const QByteArray& input);
// A 3DS mesh through the scene layer's loader, and its geometry.
void RunMesh3ds(const QByteArray& input);
// A picture as the course loads textures and strips.
void RunPicture(const QByteArray& input);

struct TTarget {
    const char* Name;
    void (*Run)(const QByteArray&);
};
QList<TTarget> Targets();

// A scratch folder of this process for the readers that take a path.
QString ScratchFolder();

} // namespace quarvel::fuzz
