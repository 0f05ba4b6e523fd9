#pragma once
#include <QColor>
#include <QString>

#include <optional>

// How the path chooser ended: with a path text (possibly empty), cancelled,
// or stopped by an error, after which the calling command does nothing more.
enum class PathOutcome { Chosen, Cancelled, Stopped };
struct PathChoice {
    PathOutcome outcome = PathOutcome::Cancelled;
    QString path;
};

// How writing a text to a newly chosen file ended; a failure was reported.
enum class SaveOutcome { Written, Failed, Cancelled };

// What the palette tabs need from the window that holds them: the one way
// text enters the document, the selection, and the dialogs several tabs
// share. The tabs know nothing else of the window.
class PaletteHost
{
public:
    // Replaces the selection as one undo step; refused with a message when
    // the document would grow past its limit. Returns whether it went in.
    virtual bool InsertSnippet(const QString& snippet) = 0;
    // The selected text, its line breaks given as CR LF.
    virtual QString SelText() const = 0;
    // A path typed by hand, or a picked file relative to the document; asks
    // for the document to be saved first when it has no path.
    virtual PathChoice ChoosePath() = 0;
    // The colour dialog, opening on the colour chosen last; nothing when
    // it was cancelled.
    virtual std::optional<QColor> chooseColour() = 0;
    // Offers the window's save dialog as it was left and writes `text` to
    // the file chosen there, as it stands (Shift_JIS, its own line breaks),
    // with the checks and messages of saving the document.
    virtual SaveOutcome saveNewFile(const QString& text) = 0;

protected:
    ~PaletteHost() = default;
};
