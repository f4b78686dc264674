// Records what the menu and the picker open instead of opening it: every registered window,
// every modal window (which the hook receives instead of waiting), the desktop requests and
// the process tests. Installed for the lifetime of the object.
#pragma once

#include "observation/actionguards.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmtjselect.h"
#include "observation/windows/windowdispatch.h"
#include "platform/desktop.h"
#include "programfolder.h"
#include "scriptedprompt.h"

#include <QAction>

#include <QLabel>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace testing {

inline const QList<std::pair<observation::Window, QString>> kWindowNames = {
    {observation::Window::SurveyEntry, QStringLiteral("SurveyEntry")},
    {observation::Window::Statistics, QStringLiteral("Statistics")},
    {observation::Window::ReportDialog, QStringLiteral("ReportDialog")},
    {observation::Window::LengthClassEditor, QStringLiteral("LengthClassEditor")},
    {observation::Window::DataBrowser, QStringLiteral("DataBrowser")},
    {observation::Window::Export, QStringLiteral("Export")},
    {observation::Window::Import, QStringLiteral("Import")},
    {observation::Window::SectionManagement, QStringLiteral("SectionManagement")},
    {observation::Window::DatabaseFile, QStringLiteral("DatabaseFile")},
};

class MenuRecorder {
public:
    // "Statistics 0 A" (window, tag, section), "picker 4 选择要浏览的观测断面：", "FrmAbout".
    QStringList opened;
    QStringList captions;
    QList<QUrl> urls;
    QStringList processNames;
    bool excelRunning = false;
    // Runs on every modal window after it is recorded, e.g. to click in it.
    std::function<void(QWidget*)> onModal;

    explicit MenuRecorder(bool withOpeners = true) {
        if (withOpeners) {
            for (const auto& [window, name] : kWindowNames)
                observation::setOpener(window, [this, name](const observation::OpenRequest& r) {
                    opened.append(
                        QStringLiteral("%1 %2 %3").arg(name).arg(r.tag).arg(r.section).trimmed());
                    captions.append(r.caption);
                });
        }
        observation::setModalHook([this](QWidget* window) {
            if (auto* picker = qobject_cast<TFrmTjSelect*>(window))
                opened.append(
                    QStringLiteral("picker %1 %2").arg(picker->Tag).arg(picker->Label1->text()));
            else
                opened.append(window->objectName());
            if (onModal)
                onModal(window);
        });
        platform::setDesktopOpener([this](const QUrl& url) {
            urls.append(url);
            return true;
        });
        observation::setProcessTest([this](const QString& name) {
            processNames.append(name);
            return excelRunning;
        });
    }

    ~MenuRecorder() {
        for (const auto& entry : kWindowNames)
            observation::setOpener(entry.first, {});
        observation::setModalHook({});
        platform::setDesktopOpener({});
        observation::setProcessTest({});
    }
};

// A started main window in its own program folder, with the recorder and a scripted prompt.
struct MenuFixture {
    ProgramFolder folder;
    PromptScope prompt;
    MenuRecorder recorder;
    TFrmMain main{folder.path()};
    MenuFixture() { main.FormShow(); }

    QAction* item(const QString& name) { return main.findChild<QAction*>(name); }
    void trigger(const QString& name) { item(name)->trigger(); }
};

} // namespace testing
