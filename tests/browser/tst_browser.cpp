/*
 * Tests for the course browser. They cover the contents index (expanding, selecting, HTML output,
 * loading both file layouts and rejecting damaged files), the classification of navigation URLs,
 * mapping pages to topic ids, routing page commands to named operations, file lookup through the
 * course: URL scheme, and the index tool run as a separate process. Each data-driven test pairs a
 * _data function that adds rows with a body that fetches them by column name. SampleIndex and
 * OldLayout build the fixtures that the index tests share.
 */
#include "browser/coursescheme.h"
#include "browser/navigation.h"
#include "browser/pagecommands.h"
#include "browser/topicindex.h"
#include "common/lestream.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quarvel;

// Registers TNavKind with Qt's meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(quarvel::TNavKind)

namespace {
// Three headings; "SHARED.HTM" sits under headings 0 and 2.
TEWBHTMLIndex SampleIndex() {
    TEWBHTMLIndex index;
    // Each heading is given as title, tag, children (title, link, selected) and expanded, and all
    // of them start collapsed and unselected. The two shared links differ only in case, and the
    // case-insensitive lookups below treat them as one page.
    index.Headings = {
        {QStringLiteral("Earth <b>and</b> space"), 1,
         {{QStringLiteral("Moon"), QStringLiteral("MOONPHASE.HTM"), false},
          {QStringLiteral("Shared"), QStringLiteral("SHARED.HTM"), false}},
         false},
        {QStringLiteral("Light"), 2, {{QStringLiteral("Refraction"), QStringLiteral("Refraction.htm"), false}}, false},
        {QStringLiteral("More"), 3, {{QStringLiteral("Shared again"), QStringLiteral("shared.htm"), false}}, false}};
    return index;
}

// Writes the index in the older layout. It holds the old magic, two strings and a byte the loader
// is expected to step over, then each heading's tag, title and two extra strings, and children of
// three strings each. The fillers test only that the loader skips them.
QByteArray OldLayout(const TEWBHTMLIndex& index) {
    TLEWriter w;
    w.WriteInt32(kIndexMagicOld);
    w.WriteUtf16String(QStringLiteral("skipped one"));
    w.WriteUtf16String(QStringLiteral("skipped two"));
    w.WriteBytes(QByteArray(1, '\x07'));
    w.WriteInt32(int(index.Headings.size()));
    for (const TEWBHeading& h : index.Headings) {
        w.WriteInt32(h.Tag);
        w.WriteUtf16String(h.Title);
        w.WriteUtf16String(QStringLiteral("x"));
        w.WriteUtf16String(QString());
        w.WriteInt32(int(h.Children.size()));
        for (const TEWBChildItem& c : h.Children) {
            w.WriteUtf16String(c.Title);
            w.WriteUtf16String(c.Link);
            w.WriteUtf16String(QStringLiteral("old"));
        }
    }
    return w.Data();
}
} // namespace

class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    void singleExpandedToggling();
    void expandAndCollapseAll();
    void pageUnderTwoHeadings();
    void getHtmlMarkup();
    void oldAndNewLayoutsLoadTheSameHeadings();
    void badIndexFiles_data();
    void badIndexFiles();
    void navigationRules_data();
    void navigationRules();
    void topicForPage_data();
    void topicForPage();
    void pageCommandRouting_data();
    void pageCommandRouting();
    void pageStates();
    void operationRegistryRunsOnlyWhatExists();
    void schemeFindsFilesWithoutCase();
    void indexToolRoundTrip();
    void indexToolRejectsBadFiles();
};

// In the default single-expanded mode, toggling a heading closes any other open heading. Toggling
// an open heading closes it, indices out of range are ignored, and ExpandHeading only ever opens.
void TestBrowser::singleExpandedToggling() {
    TEWBHTMLIndex index = SampleIndex();
    index.ToggleHeading(0);
    index.ToggleHeading(2); // closes 0, opens 2
    QVERIFY(!index.Headings[0].Expanded);
    QVERIFY(index.Headings[2].Expanded);
    index.ToggleHeading(2);
    for (const TEWBHeading& h : index.Headings)
        QVERIFY(!h.Expanded);
    index.ToggleHeading(7); // out of range: nothing
    index.ToggleHeading(-1);
    for (const TEWBHeading& h : index.Headings)
        QVERIFY(!h.Expanded);
    index.ExpandHeading(1);
    index.ExpandHeading(1); // expand never closes
    QVERIFY(index.Headings[1].Expanded);
}

// ExpandAll also turns single-expanded mode off, after which a toggle changes only its own
// heading. CollapseAll closes every heading but does not switch the mode back on.
void TestBrowser::expandAndCollapseAll() {
    TEWBHTMLIndex index = SampleIndex();
    index.ExpandAll();
    QVERIFY(!index.SingleExpanded);
    index.ToggleHeading(1); // no longer closes the others
    QVERIFY(index.Headings[0].Expanded && !index.Headings[1].Expanded && index.Headings[2].Expanded);
    index.CollapseAll();
    for (const TEWBHeading& h : index.Headings)
        QVERIFY(!h.Expanded);
    QVERIFY(!index.SingleExpanded); // "Allow all expanded" stays on
}

void TestBrowser::pageUnderTwoHeadings() {
    TEWBHTMLIndex index = SampleIndex();
    // Page lookup ignores case, and a page listed under several headings reports the lowest
    // heading index.
    QCOMPARE(index.HeadingOfPage(QStringLiteral("shared.HTM")), 0); // the first of them
    QCOMPARE(index.HeadingOfPage(QStringLiteral("REFRACTION.HTM")), 1);
    QCOMPARE(index.HeadingOfPage(QStringLiteral("nowhere.htm")), -1);
    // SelectPage matches without case and marks every child that links to the page, under every
    // heading.
    index.SelectPage(QStringLiteral("Shared.htm"));
    QVERIFY(index.Headings[0].Children[1].Selected);
    QVERIFY(index.Headings[2].Children[0].Selected); // marked under both
    QVERIFY(!index.Headings[0].Children[0].Selected);
}

void TestBrowser::getHtmlMarkup() {
    TEWBHTMLIndex index = SampleIndex();
    index.ExpandHeading(0);
    index.SelectPage(QStringLiteral("MOONPHASE.HTM"));
    // An open heading gets the class level1exp and a closed one level1. Each heading has a span
    // whose id is its index and a link "!index". Children appear only under the open heading, and
    // the selected page gets level2selected. Heading titles pass through as raw HTML.
    QCOMPARE(index.GetHTML(),
             QStringLiteral("<div class=\"level1exp\"><span id=\"0\"></span><a href=\"!0\">Earth <b>and</b> "
                            "space</a></div>"
                            "<div class=\"level2selected\"><a href=\"MOONPHASE.HTM\">Moon</a></div>"
                            "<div class=\"level2\"><a href=\"SHARED.HTM\">Shared</a></div>"
                            "<div class=\"level1\"><span id=\"1\"></span><a href=\"!1\">Light</a></div>"
                            "<div class=\"level1\"><span id=\"2\"></span><a href=\"!2\">More</a></div>"));
    // An index with no headings renders as an empty string.
    QCOMPARE(TEWBHTMLIndex().GetHTML(), QString());
}

void TestBrowser::oldAndNewLayoutsLoadTheSameHeadings() {
    const TEWBHTMLIndex sample = SampleIndex();
    TEWBHTMLIndex fromNew, fromOld;
    // SaveToBytes writes the current layout, so the loop compares a round trip through each layout
    // against the sample.
    fromNew.LoadFromBytes(sample.SaveToBytes());
    fromOld.LoadFromBytes(OldLayout(sample));
    for (const TEWBHTMLIndex* loaded : {&fromNew, &fromOld}) {
        QCOMPARE(loaded->Headings.size(), sample.Headings.size());
        for (int i = 0; i < sample.Headings.size(); ++i) {
            QCOMPARE(loaded->Headings[i].Title, sample.Headings[i].Title);
            QCOMPARE(loaded->Headings[i].Tag, sample.Headings[i].Tag);
            QCOMPARE(loaded->Headings[i].Children.size(), sample.Headings[i].Children.size());
            QCOMPARE(loaded->Headings[i].Children.last().Link, sample.Headings[i].Children.last().Link);
        }
    }
    // Identical HTML also shows that both loads leave the expanded and selected flags in the same
    // state.
    QCOMPARE(fromOld.GetHTML(), fromNew.GetHTML());
}

// Each row holds damaged bytes and says whether the failure is the wrong magic, which throws
// EBadIndexFile with a fixed message, or a stream error while reading.
void TestBrowser::badIndexFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("wrongMagic");
    TLEWriter magic;
    // A value that is neither index magic, followed by a zero.
    magic.WriteInt32(105124);
    magic.WriteInt32(0);
    QTest::newRow("wrong magic") << magic.Data() << true;
    const QByteArray good = SampleIndex().SaveToBytes();
    // Cuts the last 7 bytes of a good file, so the reader runs out partway through.
    QTest::newRow("truncated") << good.left(good.size() - 7) << false;
    TLEWriter hugeHeadings;
    hugeHeadings.WriteInt32(kIndexMagic);
    // Claims the largest int32 as the heading count with nothing after it. The loader is expected
    // to throw EStreamError instead of finishing.
    hugeHeadings.WriteInt32(0x7FFFFFFF);
    QTest::newRow("huge heading count") << hugeHeadings.Data() << false;
    TLEWriter hugeTitle;
    hugeTitle.WriteInt32(kIndexMagic);
    hugeTitle.WriteInt32(1);
    hugeTitle.WriteInt32(1);
    // After the magic, a heading count of 1 and a tag of 1 come a string length of 0x40000000,
    // with only 16 bytes left to read.
    hugeTitle.WriteInt32(0x40000000);
    hugeTitle.WriteBytes(QByteArray(16, 'x'));
    QTest::newRow("huge title") << hugeTitle.Data() << false;
    TLEWriter negativeChildren;
    negativeChildren.WriteInt32(kIndexMagic);
    negativeChildren.WriteInt32(1);
    negativeChildren.WriteInt32(1);
    negativeChildren.WriteUtf16String(QStringLiteral("t"));
    // A negative count in the place of the child count, which the loader is expected to reject as
    // a stream error.
    negativeChildren.WriteInt32(-5);
    negativeChildren.WriteBytes(QByteArray(16, 'x'));
    QTest::newRow("negative child count") << negativeChildren.Data() << false;
}

// Starts from the three-heading sample so the last check can show that a failed load left the
// index unchanged.
void TestBrowser::badIndexFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wrongMagic);
    TEWBHTMLIndex index = SampleIndex();
    if (wrongMagic) {
        try {
            index.LoadFromBytes(bytes);
            QFAIL("no error");
        } catch (const EBadIndexFile& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Invalid unicode index file"));
        }
    } else {
        // Any EStreamError passes here. Only the wrong-magic row checks the message text.
        QVERIFY_THROWS_EXCEPTION(EStreamError, index.LoadFromBytes(bytes));
    }
    QCOMPARE(index.Headings.size(), 3); // a failed load leaves the index as it was
}

// Each row gives a URL, the expected kind, whether the browser should cancel the navigation, and
// the file the URL should resolve to.
void TestBrowser::navigationRules_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<TNavKind>("kind");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("file"); // relative to the test course, or empty
    auto row = [](const char* name, const char* url, TNavKind k, bool cancel, const char* file = "") {
        QTest::newRow(name) << QString::fromUtf8(url) << k << cancel << QString::fromUtf8(file);
    };
    // "!N" is a heading click that carries N. The body checks that Heading is 3 for this kind.
    row("heading", "course:/HTML/!3", TNavKind::HeadingClick, true);
    row("heading, not a number", "course:/HTML/!x", TNavKind::PassThrough, false);
    // A "$" name is a picture looked up in HTML/images without case, whatever folder the URL
    // names.
    row("picture", "course:/HTML/$Moon.png", TNavKind::Picture, true, "HTML/images/moon.PNG");
    row("picture named in another folder", "course:/HTML/pics/sub/$moon.png", TNavKind::Picture, true,
        "HTML/images/moon.PNG");
    // A missing picture is still a cancelled Picture navigation, but its File is empty.
    row("missing picture", "course:/HTML/$none.png", TNavKind::Picture, true);
    row("video, lower case", "course:/HTML/clip.flv", TNavKind::Video, true, "Video/Clip.FLV");
    row("video name with +", "course:/HTML/a+b.FLV", TNavKind::Video, true, "Video/a+b.flv");
    row("page command", "course:/HTML/+moon3", TNavKind::PageCommand, true);
    // A URL with a query is cancelled and otherwise ignored.
    row("query", "course:/HTML/page.htm?x=1", TNavKind::Ignored, true);
    row("outside address", "http://example.org/a.htm", TNavKind::External, true);
    row("secure outside address", "https://example.org/", TNavKind::External, true);
    // Only lower-case http and https count as outside addresses. The capitalised form is classed
    // as an ordinary page and is not cancelled.
    row("capitalised web prefix", "HTTP://EXAMPLE.ORG/CIRCUITS.HTM", TNavKind::Page, false);
    row("ordinary page with anchor", "course:/HTML/CIRCUITS.HTM#x", TNavKind::Page, false);
    row("index", "course:/HTML/index.html", TNavKind::Page, false);
}

void TestBrowser::navigationRules() {
    QFETCH(QString, url);
    QFETCH(TNavKind, kind);
    QFETCH(bool, cancel);
    QFETCH(QString, file);
    // Builds a throwaway course holding the three files the rows expect. Their names differ in
    // case from the URLs, so the lookups must ignore case. Each temporary QFile creates an empty
    // file and closes it when destroyed.
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/HTML/images");
    QDir().mkpath(dir.path() + "/Video");
    for (const char* f : {"/HTML/images/moon.PNG", "/Video/Clip.FLV", "/Video/a+b.flv"})
        QFile(dir.path() + f).open(QIODevice::WriteOnly);
    const TNavDecision d = ClassifyNavigation(url, dir.path() + "/HTML/", dir.path() + "/Video/");
    QCOMPARE(d.Kind, kind);
    QCOMPARE(d.Cancel, cancel);
    QCOMPARE(d.File, file.isEmpty() ? QString() : dir.path() + '/' + file);
    if (kind == TNavKind::HeadingClick)
        QCOMPARE(d.Heading, 3);
}

// Each row gives a page segment, the current topic id and the expected id. A page maps to its own
// topic. Pages without a topic of their own, such as follow-on pages, the index, an empty segment
// or another extension, keep the current id.
void TestBrowser::topicForPage_data() {
    QTest::addColumn<QString>("segment");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    QTest::newRow("moon") << "MOONPHASE.HTM" << 0 << 1;
    QTest::newRow("any case") << "MoonPhase.htm" << 0 << 1;
    // The anchor is dropped before the page is looked up.
    QTest::newRow("anchor") << "CIRCUITS.HTM#x" << 5 << 1023;
    QTest::newRow("follow-on page keeps the topic") << "CIRCUITS2.HTM" << 1023 << 1023;
    QTest::newRow("energy pages") << "ESOURCE3.HTM" << 0 << 1000;
    QTest::newRow("panel") << "diffusion.htm" << 0 << 2028;
    QTest::newRow("index keeps the topic") << "index.html" << 19 << 19;
    QTest::newRow("empty") << "" << 7 << 7;
    QTest::newRow("other extension") << "MOONPHASE.HTML" << 4 << 4;
}

void TestBrowser::topicForPage() {
    QFETCH(QString, segment);
    QFETCH(int, current);
    QFETCH(int, expected);
    QCOMPARE(TopicIdForPage(segment, current), expected);
}

// Each row gives a word, a topic id, whether the topic is busy, whether its panel exists, and the
// operation names expected in order. An empty list means RoutePageCommand returns no value.
void TestBrowser::pageCommandRouting_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("topic");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<QStringList>("operations"); // empty: nothing happens
    auto row = [](const char* name, const char* word, int topic, bool busy, bool panel, QStringList ops) {
        QTest::newRow(name) << QString::fromUtf8(word) << topic << busy << panel << ops;
    };
    row("run on a 3D topic", "+run", 1, false, false, {"Start"});
    // Words depend on the topic: +run starts only some 3D topics, and topic 19 and the movie 1015
    // get nothing.
    row("run on the frame-less 3D topic 19", "+run", 19, false, false, {});
    row("run on a movie", "+run", 1015, false, false, {});
    // A busy topic rejects +run entirely.
    row("run while busy", "+run", 1, true, false, {});
    row("moon phase", "+moon3", 1, false, false, {"MoonPosition"});
    row("moon view", "+c1", 1, false, false, {"MoonPosition", "Camera", "SceneBase"});
    row("another topic's word", "+moon3", 2, false, false, {});
    // Words match case-sensitively on this topic. The "wire field" row shows that some topics
    // accept capitals.
    row("case matters", "+MOON3", 1, false, false, {});
    row("any word stops on 3", "+nonsense", 3, false, false, {"Stop"});
    row("stop before the show", "+show", 3, false, false,
        {"Stop", "ScrollBar", "Camera", "SceneBase", "Update", "DayNightMarkers", "StatusClock"});
    row("gravity launches and starts", "+gravity1", 7, false, false, {"Stop", "ScrollBar", "GravityLaunch", "Start"});
    row("motor current", "+rc", 11, false, false, {"CurrentButton"});
    row("wire field, capital letters", "+SF", 20, false, false, {"WireField"});
    row("circuit series", "+series", 1023, false, false, {"CircuitChoice"});
    row("cells", "+bat1", 1023, false, false, {"MovieCallLabel", "CellCount"});
    row("panel present", "+yellow", 2010, false, true, {"ShowColour"});
    row("panel missing", "+yellow", 2010, false, false, {});
    // The lens step is routed even though the panel flag is false.
    row("lens assumed present", "+large", 2007, false, false, {"LensPositions"});
    row("kinetic takes every word", "+heat", 2028, false, true, {"KineticCommand"});
    row("temperature scale", "+4", 2023, false, true, {"TempScaleButton"});
    row("unknown word", "+fly", 5, false, false, {});
}

void TestBrowser::pageCommandRouting() {
    QFETCH(QString, word);
    QFETCH(int, topic);
    QFETCH(bool, busy);
    QFETCH(bool, panel);
    QFETCH(QStringList, operations);
    const auto steps = RoutePageCommand(word, topic, busy, panel);
    QStringList got;
    if (steps)
        for (const TCommandStep& s : *steps)
            got << s.Operation;
    QCOMPARE(got, operations);
    // Also shows that routing never yields an empty step list: a word has either steps or no
    // value.
    QCOMPARE(steps.has_value(), !operations.isEmpty());
}

// Checks the argument values that steps carry, and PageStateFor, which returns a state step for a
// topic's own page and no value when the page does not belong to that topic.
void TestBrowser::pageStates() {
    // Values carried with the steps.
    auto moon = RoutePageCommand(QStringLiteral("+moon3"), 1, false, false);
    QCOMPARE(moon->first().Args, QVariantList({5040}));
    auto summer = RoutePageCommand(QStringLiteral("+summer"), 4, false, false);
    // The third step that +summer routes on topic 4 is Camera, carrying these four values.
    QCOMPARE((*summer)[2], (TCommandStep{QStringLiteral("Camera"), {0.45, 3.5, 13.06, 1}}));
    auto force = RoutePageCommand(QStringLiteral("+4"), 1015, false, false);
    QCOMPARE(force->first().Args, QVariantList({QStringLiteral("/"), QStringLiteral("fastx")}));

    QCOMPARE(PageStateFor(19, QStringLiteral("CRITICAL_ANGLE.HTM"))->Args, QVariantList({1}));
    QCOMPARE(PageStateFor(1000, QStringLiteral("ESOURCE3.HTM"))->Args, QVariantList({215, true}));
    QCOMPARE(PageStateFor(1023, QStringLiteral("CIRCUITS2.HTM"))->Operation, QStringLiteral("CircuitType"));
    QVERIFY(!PageStateFor(19, QStringLiteral("CIRCUITS2.HTM")));
    QVERIFY(!PageStateFor(5, QStringLiteral("REFRACTION.HTM")));
}

void TestBrowser::operationRegistryRunsOnlyWhatExists() {
    TOperationRegistry registry;
    QList<QVariantList> calls;
    registry.Register(QStringLiteral("ScrollBar"), [&](const QVariantList& a) { calls << a; });
    const auto steps = RoutePageCommand(QStringLiteral("+mag"), 21, false, false);
    // Run returns the number of steps that found a registered handler, and each handler receives
    // its step's Args.
    QCOMPARE(registry.Run(*steps), 1); // "Update" has no owner yet
    QCOMPARE(calls, QList<QVariantList>({{360}}));
}

// CourseFileForUrl maps a course URL to a file under root, matching names without case. It returns
// empty for anything that leaves root, such as ".." segments (plain or percent-encoded) or a file:
// URL, and for files that do not exist.
void TestBrowser::schemeFindsFilesWithoutCase() {
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/course/HTML");
    QDir().mkpath(dir.path() + "/secret");
    QFile(dir.path() + "/course/HTML/MoonPhase.htm").open(QIODevice::WriteOnly);
    QFile(dir.path() + "/secret/x.txt").open(QIODevice::WriteOnly);
    const QString root = dir.path() + "/course";
    // CourseUrl accepts backslashes and any case in the path.
    QCOMPARE(CourseFileForUrl(root, CourseUrl("html\\MOONPHASE.HTM")), root + "/HTML/MoonPhase.htm");
    QCOMPARE(CourseFileForUrl(root, QUrl("course:/HTML/../../secret/x.txt")), QString());
    QCOMPARE(CourseFileForUrl(root, QUrl("course:/HTML/%2E%2E/%2E%2E/secret/x.txt")), QString());
    QCOMPARE(CourseFileForUrl(root, QUrl::fromLocalFile(dir.path() + "/secret/x.txt")), QString());
    QCOMPARE(CourseFileForUrl(root, QUrl("course:/HTML/missing.htm")), QString());
}

// Runs the index tool, whose path comes from the QUARVEL_INDEX_TOOL macro. It first compiles JSON
// to an index file and checks the loaded result. It then checks that dump followed by compile
// reproduces the file byte for byte, and that an old-layout file dumps too.
void TestBrowser::indexToolRoundTrip() {
    QTemporaryDir dir;
    QFile json(dir.path() + "/in.json");
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(R"([{"tag": 4, "title": "Heat <i>and</i> caf\u00e9", "children": [
                   {"title": "Conduction", "link": "CONDUCTION.HTM"},
                   {"title": "Kinetic", "link": "Kinetic.htm"}]},
                  {"tag": 5, "title": "Empty", "children": []}])");
    json.close();
    QProcess tool;
    tool.start(QStringLiteral(QUARVEL_INDEX_TOOL), {"compile", json.fileName(), dir.path() + "/out.ux"});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);
    TEWBHTMLIndex index;
    index.LoadFromFile(dir.path() + "/out.ux");
    QCOMPARE(index.Headings.size(), 2);
    QCOMPARE(index.Headings[0].Title, QStringLiteral("Heat <i>and</i> caf\u00e9"));
    QCOMPARE(index.Headings[0].Children[1].Link, QStringLiteral("Kinetic.htm"));

    // dump prints what compile reads: compiling the dump gives the same file.
    tool.start(QStringLiteral(QUARVEL_INDEX_TOOL), {"dump", dir.path() + "/out.ux"});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);
    // The dump is saved to a file because compile takes a file name.
    QFile dumped(dir.path() + "/dumped.json");
    QVERIFY(dumped.open(QIODevice::WriteOnly));
    dumped.write(tool.readAllStandardOutput());
    dumped.close();
    tool.start(QStringLiteral(QUARVEL_INDEX_TOOL), {"compile", dumped.fileName(), dir.path() + "/again.ux"});
    QVERIFY(tool.waitForFinished());
    QFile a(dir.path() + "/out.ux"), b(dir.path() + "/again.ux");
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // A byte-for-byte match means dump prints everything compile reads.
    QCOMPARE(b.readAll(), a.readAll());

    // An old-layout file dumps as well.
    QFile old(dir.path() + "/old.ux");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(OldLayout(SampleIndex()));
    old.close();
    tool.start(QStringLiteral(QUARVEL_INDEX_TOOL), {"dump", old.fileName()});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);
    // The old layout's last heading links SHARED.HTM, so finding it shows the dump got past the
    // skipped fields.
    QVERIFY(tool.readAllStandardOutput().contains("SHARED.HTM"));
}

// A heading count of the largest int32 with nothing after it must make dump exit with 1, print an
// error behind the tool's name on stderr, and print nothing on stdout. The 5000 ms limit makes a
// tool that hangs fail the test instead of stalling it.
void TestBrowser::indexToolRejectsBadFiles() {
    QTemporaryDir dir;
    QFile bad(dir.path() + "/bad.ux");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    TLEWriter w;
    w.WriteInt32(kIndexMagic);
    w.WriteInt32(0x7FFFFFFF);
    bad.write(w.Data());
    bad.close();
    QProcess tool;
    tool.start(QStringLiteral(QUARVEL_INDEX_TOOL), {"dump", bad.fileName()});
    QVERIFY(tool.waitForFinished(5000));
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(tool.readAllStandardError().contains("quarvel-index:"));
    QVERIFY(tool.readAllStandardOutput().isEmpty());
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBrowser)
#include "tst_browser.moc"
