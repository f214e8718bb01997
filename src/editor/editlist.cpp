// The question list: its items and check marks, moving, deleting and
// renumbering, and the menu items that follow the list.

#include "editor/editfrm.h"

#include "editor/editfrmparts.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace quarvel {

namespace {
QString QuestionCaption(int number) { return QStringLiteral("Question ") + QString::number(number); }
} // namespace

// The item holds its own copy of the question and is made without a list, so the caller adds it.
// It is selectable and checkable and starts unchecked.
TQuestionItem::TQuestionItem(const TMCQuestion& q, int number)
    : QListWidgetItem(QuestionCaption(number), nullptr, QListWidgetItem::UserType), Question(q) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    setCheckState(Qt::Unchecked);
}

int TEditFrm::Count() const { return QListBox->count(); }

// Every row is taken to be a TQuestionItem. An index out of range gives null, and Question then
// gives null too.
TQuestionItem* TEditFrm::Item(int index) const {
    return static_cast<TQuestionItem*>(QListBox->item(index));
}

TMCQuestion* TEditFrm::Question(int index) const {
    TQuestionItem* item = Item(index);
    return item ? &item->Question : nullptr;
}

int TEditFrm::Selected() const { return QListBox->currentRow(); }

// The list's signals are blocked, so selecting runs no change handler, and callers that need the
// page updated call ShowSelectedQuestion themselves. An index out of range clears both the current
// row and the selection.
void TEditFrm::Select(int index) {
    const QSignalBlocker block(QListBox);
    if (index < 0 || index >= Count()) {
        QListBox->setCurrentRow(-1);
        QListBox->clearSelection();
    } else {
        QListBox->setCurrentRow(index);
    }
}

bool TEditFrm::IsChecked(int index) const {
    const TQuestionItem* item = Item(index);
    return item && item->checkState() == Qt::Checked;
}

void TEditFrm::SetChecked(int index, bool checked) {
    if (TQuestionItem* item = Item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<TMCQuestion> TEditFrm::Questions() const {
    std::vector<TMCQuestion> out;
    out.reserve(std::size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        out.push_back(Item(i)->Question);
    return out;
}

std::vector<const TMCQuestion*> TEditFrm::CheckedQuestions() const {
    std::vector<const TMCQuestion*> out;
    for (int i = 0; i < Count(); ++i)
        if (IsChecked(i))
            out.push_back(Question(i));
    return out;
}

void TEditFrm::ReplaceList(std::vector<TMCQuestion>&& questions) {
    const QSignalBlocker block(QListBox);
    QListBox->setUpdatesEnabled(false);
    QListBox->clear();
    AppendQuestions(std::move(questions));
    QListBox->setUpdatesEnabled(true);
}

// Numbers continue from the current count: with three items, the new ones are captioned Question
// 4, 5 and so on. After ReplaceList's clear the count is zero, so numbering starts at 1.
void TEditFrm::AppendQuestions(std::vector<TMCQuestion>&& questions) {
    const QSignalBlocker block(QListBox);
    int number = Count();
    for (TMCQuestion& q : questions)
        QListBox->addItem(new TQuestionItem(q, ++number));
}

// Works only while browsing with a row selected, and does nothing at either end. The item keeps
// its caption and check mark when moved, so captions stop matching positions until Renumber.
void TEditFrm::MoveBtnClick(bool up) {
    const int i = Selected();
    if (i < 0 || EditMode != emBrowse)
        return;
    const int j = up ? i - 1 : i + 1;
    if (j < 0 || j >= Count())
        return;
    const QSignalBlocker block(QListBox);
    QListWidgetItem* item = QListBox->takeItem(i);
    QListBox->insertItem(j, item);
    Select(j);
    MarkChanged();
    RefreshListButtons();
}

void TEditFrm::DeleteBtnClick() {
    const int i = Selected();
    if (i < 0 || EditMode != emBrowse)
        return;
    if (!ConfirmBox(this, QStringLiteral("Delete the selected question?")))
        return;
    {
        const QSignalBlocker block(QListBox);
        delete QListBox->takeItem(i);
    }
    MarkChanged();
    // The same index now holds the next question. Deleting the last row clears the selection
    // instead of selecting the row above: deleting row 4 of 5 leaves 4 rows and selects none.
    Select(i < Count() ? i : -1);
    ShowSelectedQuestion();
    RefreshListButtons();
    RefreshControls();
}

void TEditFrm::Renumber1Click() {
    for (int i = 0; i < Count(); ++i)
        Item(i)->setText(QuestionCaption(i + 1));
    MarkChanged();
}

// Check marks are not part of the document, so neither check command calls MarkChanged.
void TEditFrm::CheckAll1Click() {
    for (int i = 0; i < Count(); ++i)
        SetChecked(i, true);
}

void TEditFrm::Clearchecks1Click() {
    for (int i = 0; i < Count(); ++i)
        SetChecked(i, false);
}

// The Print submenu is disabled both as a menu and through its menu-bar action. Questionfile1
// needs at least one checked question.
void TEditFrm::File1Popup() {
    const bool any = Count() > 0;
    Save1->setEnabled(any);
    SaveAs1->setEnabled(any);
    Import1->setEnabled(any);
    Questionfile1->setEnabled(!CheckedQuestions().empty());
    ExportMoodle1->setEnabled(any);
    ExportGift1->setEnabled(any);
    Print1->setEnabled(any);
    Print1->menuAction()->setEnabled(any);
}

void TEditFrm::Print1Popup() {
    PrintAll1->setEnabled(Count() > 0);
    PrintSelected1->setEnabled(!CheckedQuestions().empty());
}

void TEditFrm::Questions1Popup() {
    const int checked = int(CheckedQuestions().size());
    // With 3 of 5 questions checked, both items are enabled. With 5 of 5 checked, only
    // Clearchecks1 is.
    CheckAll1->setEnabled(checked < Count());
    Clearchecks1->setEnabled(checked > 0);
    Renumber1->setEnabled(Count() > 0);
}

void TEditFrm::RefreshListButtons() {
    const bool browse = EditMode == emBrowse;
    const int i = Selected();
    UpBtn->setEnabled(browse && i > 0);
    DownBtn->setEnabled(browse && i >= 0 && i < Count() - 1);
    DeleteBtn->setEnabled(browse && i >= 0);
    // The list itself is disabled outside browse mode, so the selection cannot change during an
    // edit.
    QListBox->setEnabled(browse);
}

} // namespace quarvel
