// The bitmap is encoded in memory and written through QSaveFile, so a failed write (no
// permission, a full disk) leaves the file that was there untouched.
#include "statistics/windows/chartsaving.h"

#include "platform/filefailure.h"
#include "platform/prompt.h"

#include <QBuffer>
#include <QChartView>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QWidget>
#include <cerrno>

namespace statistics {

namespace {

const QString kPrinterMessage = QStringLiteral("请检查打印机是否安装?");

std::unique_ptr<QPrinter> defaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

PrinterSource& printerSource() {
    static PrinterSource source = defaultPrinter;
    return source;
}

// The chart as it shows on screen, as a 24-bit bitmap that every image viewer opens.
QByteArray bitmapOf(QWidget* chart, QString* error) {
    const QImage image = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(image)) {
        *error = QStringLiteral("图片无法生成");
        return {};
    }
    return bytes;
}

// The cause in Chinese: the folder is tried first, so that its reason is exact.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    int cause = 0;
    if (!platform::folderIsWritable(QFileInfo(path).absolutePath(), cause)) {
        *error = platform::fileFailureCause(cause);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = platform::fileFailureCause(errno);
        return false;
    }
    return true;
}

void tellSaveFailed(const QString& path, const QString& cause) {
    platform::prompt().information(QStringLiteral("图片文件“%1”保存失败：%2").arg(path, cause));
}

bool render(QWidget* chart, QPrinter& printer) {
    printer.setDocName(chart->objectName());
    printer.setPageOrientation(chart->width() >= chart->height() ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF target(0, 0, page.width(), page.height());
    if (auto* view = qobject_cast<QChartView*>(chart)) {
        // Drawn as vectors at the printer's resolution, in the chart's proportions.
        view->render(&painter, target, view->viewport()->rect(), Qt::KeepAspectRatio);
    } else {
        const double scale =
            std::min(target.width() / chart->width(), target.height() / chart->height());
        painter.scale(scale, scale);
        chart->render(&painter);
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace

QString firstTitleLine(const QString& title) {
    return title.section(QLatin1Char('\n'), 0, 0);
}

bool SaveChart(QWidget* chart, const QString& title) {
    platform::Prompt& prompt = platform::prompt();
    QString path = prompt.saveFileName(QStringLiteral("保存图片"), title,
                                       QStringLiteral("Picture files (*.BMP)"));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".BMP"), Qt::CaseInsensitive))
        path += QStringLiteral(".BMP");
    // A folder is never replaced, so there is nothing to ask.
    if (const int error = platform::folderInTheWay(path)) {
        tellSaveFailed(path, platform::fileFailureCause(error));
        return false;
    }
    if (QFileInfo::exists(path) &&
        !prompt.question(QStringLiteral("文件“%1”已存在，是否替换？").arg(path)))
        return false;

    QString error;
    const QByteArray bytes = bitmapOf(chart, &error);
    if (bytes.isEmpty() || !writeFile(path, bytes, &error)) {
        tellSaveFailed(path, error);
        return false;
    }
    return true;
}

bool PrintChart(QWidget* chart) {
    std::unique_ptr<QPrinter> printer = printerSource() ? printerSource()() : nullptr;
    if (!printer || !render(chart, *printer)) {
        // The one message that keeps the error icon.
        platform::prompt().notice(kPrinterMessage, platform::PromptIcon::Error);
        return false;
    }
    return true;
}

PrinterSource setPrinterSource(PrinterSource source) {
    PrinterSource previous = std::move(printerSource());
    printerSource() = source ? std::move(source) : PrinterSource(defaultPrinter);
    return previous;
}

} // namespace statistics
