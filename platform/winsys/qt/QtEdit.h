#pragma once

#include <QLineEdit>
#include <QString>

#include <QClipboard>

class QContextMenuEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;

// A line edit with the platform's one level of undo: Ctrl+Z, or Undo in its context
// menu, takes back the last change, and again puts it back. The change is kept as the
// platform keeps it: where it happened, how much it inserted and the text it removed;
// typing that goes on where the last change ended, and Backspace or Delete that go on
// taking characters next to the last removal, add to it. A text set by the program
// leaves nothing to undo. Nothing older is kept, so that long use does not accumulate
// history: Qt's own, which grows with every character, is dropped after each change, and
// the changes that would put a whole text into it at once (a paste, a cut, a selection
// removed or typed over) are made here, where Qt records none of them.
class TQtEdit : public QLineEdit {
public:
    explicit TQtEdit(QWidget* parent);

    // The program's text: announced as any change, with nothing left to undo.
    void SetProgramText(const QString& text);
    void Undo();
    bool CanUndo() const { return FUndo.Available; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct TUndo {
        bool Available = false;
        qsizetype Position = 0;
        qsizetype Inserted = 0;
        QString Removed;
    };

    void Paste(QClipboard::Mode mode);
    void Cut();
    void DeleteSelection();
    // Replaces the selection with text as one change, the caret after it.
    void ReplaceSelection(const QString& text);
    // Takes the selection out before Qt inserts in its place, unannounced: Qt's change
    // then announces the whole, and is kept as one.
    void RemoveSelectionBeforeInsert();
    void AnnounceUnannouncedRemoval();
    void TakeChange(const QString& text);
    void DropToolkitHistory();

    // The text as the last change left it.
    QString FText;
    // Where a change made here leaves the caret, which Qt's setText moves to the end.
    qsizetype FCaretAfterChange = -1;
    TUndo FUndo;
    bool FHistoryToDrop = false;
};
