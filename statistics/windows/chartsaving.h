// Saving a chart as a Windows bitmap and printing it on the default printer. Both work on the
// chart as it stands; the save dialog and every message go through the prompt service.
#pragma once

#include <QString>
#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QPrinter;
class QWidget;
QT_END_NAMESPACE

namespace statistics {

// Asks for a file name (suggesting `title`), appends ".BMP" unless the name ends with it, asks
// before replacing an existing file (a folder of that name is refused without a question), and
// writes the chart at its on-screen size. A write error is shown with its own text and leaves
// any existing file as it was. True when written.
bool SaveChart(QWidget* chart, const QString& title);

// The first line of a chart title, the name SaveChart suggests.
QString firstTitleLine(const QString& title);

// Prints the chart on the default printer, scaled to the page; without a printer, or when the
// printer refuses, the printer error dialog. True when printed.
bool PrintChart(QWidget* chart);

// Where PrintChart gets its printer: by default the system's default printer, none (null) when
// no printer is installed. Tests install their own; returns the previous source.
using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
PrinterSource setPrinterSource(PrinterSource source);

} // namespace statistics
