#include "platform/winsys/qt/QtEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace {

// A change from before to after: at Position, Removed units of before gave way to
// Inserted units of after.
struct TChange {
    qsizetype Position = 0;
    qsizetype Removed = 0;
    qsizetype Inserted = 0;
};

// Where a change happened is read from the caret it left: after what it inserted, or where
// it removed. The unchanged text around it alone cannot tell which of two equal
// neighbouring characters was typed or taken.
TChange ChangeBetween(const QString& before, const QString& after, qsizetype caret)
{
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = after.size() - caret;
    const bool caretEndsIt = caret >= 0 && suffix <= before.size() &&
                             QStringView(after).sliced(caret) == QStringView(before).last(suffix);
    if (!caretEndsIt) {
        suffix = 0;
        while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
    }
    const qsizetype position = std::min({prefix, after.size() - suffix, before.size() - suffix});
    return {position, before.size() - suffix - position, after.size() - suffix - position};
}

}

TQtEdit::TQtEdit(QWidget* parent) : QLineEdit(parent)
{
    // The platform's edit takes no text dropped on it.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &TQtEdit::TakeChange);
}

void TQtEdit::SetProgramText(const QString& text)
{
    if (text == this->text())
        return;
    FUndo = {};
    FText = text;
    setText(text);
}

// The undone change becomes the one to undo, so a second undo puts it back; what comes
// back is selected.
void TQtEdit::Undo()
{
    if (!FUndo.Available || isReadOnly())
        return;
    const TUndo undone = std::exchange(FUndo, {});
    QString text = FText;
    const QString inserted = text.sliced(undone.Position, undone.Inserted);
    text.replace(undone.Position, undone.Inserted, undone.Removed);
    FUndo = {true, undone.Position, undone.Removed.size(), inserted};
    FText = text;
    setText(text);
    if (undone.Removed.isEmpty())
        setCursorPosition(static_cast<int>(undone.Position));
    else
        setSelection(static_cast<int>(undone.Position), static_cast<int>(undone.Removed.size()));
}

// Ctrl+Z with or without Shift undoes, as on the platform; Qt's other undo and redo keys
// do nothing there.
void TQtEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool undo = event->key() == Qt::Key_Z && (modifiers == Qt::ControlModifier ||
                                                    modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
    if (undo)
        Undo();
    if (undo || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    const bool removing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (event->matches(QKeySequence::Paste))
        Paste(QClipboard::Clipboard);
    else if (event->matches(QKeySequence::Cut))
        Cut();
    else if (removing && modifiers == Qt::NoModifier && hasSelectedText())
        DeleteSelection();
    else {
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.front().isPrint())
            RemoveSelectionBeforeInsert();
        QLineEdit::keyPressEvent(event);
        AnnounceUnannouncedRemoval();
        return;
    }
    event->accept();
}

// The middle button pastes the X selection, as on this desktop, as one change made here.
void TQtEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        deselect();
        Paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TQtEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        RemoveSelectionBeforeInsert();
    QLineEdit::inputMethodEvent(event);
    AnnounceUnannouncedRemoval();
}

// A single-line edit takes a pasted text up to its first line break, as the platform's does.
void TQtEdit::Paste(QClipboard::Mode mode)
{
    QString text = QApplication::clipboard()->text(mode);
    if (const qsizetype lineBreak = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]"))); lineBreak >= 0)
        text.truncate(lineBreak);
    if (!isReadOnly() && (!text.isEmpty() || hasSelectedText()))
        ReplaceSelection(text);
}

void TQtEdit::Cut()
{
    if (isReadOnly() || !hasSelectedText() || echoMode() != QLineEdit::Normal)
        return;
    copy();
    ReplaceSelection({});
}

void TQtEdit::DeleteSelection()
{
    if (!isReadOnly() && hasSelectedText())
        ReplaceSelection({});
}

void TQtEdit::ReplaceSelection(const QString& text)
{
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype length = hasSelectedText() ? selectedText().size() : 0;
    const qsizetype room = maxLength() - (this->text().size() - length);
    const QString inserted = text.left(std::max<qsizetype>(room, 0));
    FCaretAfterChange = start + inserted.size();
    setText(QString(this->text()).replace(start, length, inserted));
    FCaretAfterChange = -1;
    setCursorPosition(static_cast<int>(start + inserted.size()));
}

void TQtEdit::RemoveSelectionBeforeInsert()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    const int start = selectionStart();
    const QSignalBlocker blocker(this);
    setText(QString(text()).remove(start, selectedText().size()));
    setCursorPosition(start);
}

// Qt's menu with its Undo taking back the one change kept, its changes made here, and
// without Redo, which the platform's menu does not have. Its items are known by their
// texts, as Qt's catalogue gives them.
void TQtEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto is = [](const QAction* action, const char* text) {
        return action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr(text);
    };
    auto redirect = [this](QAction* action, auto call) {
        action->disconnect(this);
        connect(action, &QAction::triggered, this, call);
    };
    for (QAction* action : menu->actions()) {
        if (is(action, "&Undo")) {
            redirect(action, &TQtEdit::Undo);
            action->setEnabled(CanUndo() && !isReadOnly());
        } else if (is(action, "&Redo")) {
            menu->removeAction(action);
            action->deleteLater();
        } else if (is(action, "Cu&t"))
            redirect(action, &TQtEdit::Cut);
        else if (is(action, "&Paste"))
            redirect(action, [this] { Paste(QClipboard::Clipboard); });
        else if (is(action, "Delete"))
            redirect(action, &TQtEdit::DeleteSelection);
    }
    menu->popup(event->globalPos());
    event->accept();
}

// Where Qt inserted nothing after all, the removal is the change.
void TQtEdit::AnnounceUnannouncedRemoval()
{
    if (text() != FText)
        emit textChanged(text());
}

// A change the user made joins the kept one where it goes on from it, and replaces it
// otherwise. Qt's own record of it is dropped once Qt is done with the change.
void TQtEdit::TakeChange(const QString& text)
{
    if (text == FText)
        return;
    const TChange change = ChangeBetween(FText, text, FCaretAfterChange >= 0 ? FCaretAfterChange : cursorPosition());
    const bool typedOn = FUndo.Available && change.Removed == 0 && change.Position == FUndo.Position + FUndo.Inserted;
    const bool removedOn = FUndo.Available && FUndo.Inserted == 0 && change.Inserted == 0 &&
                           (change.Position == FUndo.Position || change.Position + change.Removed == FUndo.Position);
    const QString removed = FText.sliced(change.Position, change.Removed);
    if (typedOn)
        FUndo.Inserted += change.Inserted;
    else if (removedOn && change.Position == FUndo.Position)
        FUndo.Removed.append(removed);
    else if (removedOn) {
        FUndo.Removed.prepend(removed);
        FUndo.Position = change.Position;
    } else
        FUndo = {true, change.Position, change.Inserted, removed};
    FText = text;
    if (!std::exchange(FHistoryToDrop, true))
        QMetaObject::invokeMethod(this, &TQtEdit::DropToolkitHistory, Qt::QueuedConnection);
}

// Setting the text Qt has drops its history; the caret and selection, which that resets,
// are put back, and nothing is announced, since nothing changed.
void TQtEdit::DropToolkitHistory()
{
    FHistoryToDrop = false;
    if (text() != FText)
        return;
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = static_cast<int>(selectedText().size());
    const QSignalBlocker blocker(this);
    setText(FText);
    if (length == 0)
        setCursorPosition(cursor);
    else if (cursor == start)
        setSelection(start + length, -length);
    else
        setSelection(start, length);
}
