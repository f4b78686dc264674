// Opening the windows of the menu and the section picker. The windows live in several
// libraries, so each window library registers an opener for its windows at program start
// (one setOpener line each); a window with no opener yet shows a notice.
// Every window is shown modally through showModal and released when it closes.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

class QDialog;

namespace observation {

// The windows that the menu and the picker open, with the Tag the opener gives them.
enum class Window {
    SurveyEntry,       // TFrmLuru, Tag 1 local, 2 ministry
    Statistics,        // TFrmTj shown, with `caption`
    ReportDialog,      // TFrmTjbb, Tag 1 annex (hidden TFrmTj), 2 summary (hidden TFrmTj),
                       // 3 survey (hidden TFrmLuru with Tag 0)
    LengthClassEditor, // TFrmSetupGLCD, Tag 1 main stream, 2 tributary
    DataBrowser,       // TFrmData
    Export,            // TFrmSend
    Import,            // TFrmReceive
    SectionManagement, // TFrmDeleteDllDM
    DatabaseFile,      // opening a database file (no window of its own)
};

struct OpenRequest {
    OpenRequest(QWidget* parent, int tag = 0, QString section = {}, QString caption = {})
        : parent(parent), tag(tag), section(std::move(section)), caption(std::move(caption)) {}
    QWidget* parent = nullptr;
    int tag = 0;
    QString section; // the section the picker chose, when it opened the window
    QString caption; // a caption the opener sets, when not empty
};

using Opener = std::function<void(const OpenRequest&)>;

// Installs the opener of a window; an empty function removes it.
void setOpener(Window window, Opener opener);
bool hasOpener(Window window);
// Opens the window, or tells the user that it is not there yet.
void open(Window window, const OpenRequest& request);

inline const QString kNotYetProvided = QStringLiteral("该功能尚未提供");

// Shows the window modally, waits until it closes, then releases it. Returns the dialog's
// result (0 for a plain window).
int showModal(QWidget* window);

// Tests replace the modal wait: the window is shown (so its show handler runs), handed to the
// hook, and released when the hook returns. An empty function restores the real wait.
void setModalHook(std::function<void(QWidget* window)> hook);

// The mode of a window: its public `Tag` member when it has one, else the property "Tag".
template <class W> void setTag(W* window, int tag) {
    if constexpr (requires { window->Tag = tag; })
        window->Tag = tag;
    else
        window->setProperty("Tag", tag);
}

// The usual opener: a fresh W(parent) with its Tag and caption, shown modally.
template <class W> Opener modalWindow() {
    return [](const OpenRequest& request) {
        auto* window = new W(request.parent);
        setTag(window, request.tag);
        if (!request.caption.isEmpty())
            window->setWindowTitle(request.caption);
        showModal(window);
    };
}

} // namespace observation
