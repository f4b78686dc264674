// The modes of the report dialog: what each prepares when the dialog is shown, whether its
// header row is missing, and its report run. A mode is added by registering its factory
// under its Tag; a Tag without a mode opens no dialog.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class TFrmTjbb;

namespace reports {

class ReportMode {
public:
    virtual ~ReportMode() = default;
    // The mode's part of FormShow: lists, captions, buttons and the hidden window.
    virtual void prepare(TFrmTjbb& dialog) = 0;
    // True when the reporting-unit header that the report needs is not set; a header that
    // cannot be read throws platform::DbError.
    virtual bool headerMissing() { return false; }
    // Everything after the common checks: the mode's own checks, the run and its end, for the
    // year the check read. The mode holds the dialog's run state while its report is being
    // written.
    virtual void report(TFrmTjbb& dialog, const QString& year) = 0;
};

using ReportModeFactory = std::function<std::unique_ptr<ReportMode>()>;

void setReportMode(int tag, ReportModeFactory factory);
bool hasReportMode(int tag);
// The mode of a Tag, or null when none is registered.
std::unique_ptr<ReportMode> makeReportMode(int tag);

// The save dialog proposing the report's fixed `name`; only the folder chosen counts. Returns
// that folder + `name`, or an empty text when the user cancelled, the folder cannot take the
// report or a folder has its name (said before any run starts), or the user declined to
// replace an existing file of that name.
QString chooseReportOutput(const QString& name);
// Hands a saved report to the desktop; says so when the desktop cannot open it.
void openReport(const QString& path);

} // namespace reports
