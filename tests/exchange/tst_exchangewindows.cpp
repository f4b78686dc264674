// The export and import windows, driven as a user would: layout by the number of sections,
// the digit-only month fields, the refusals, an export and an import through the buttons.
#include "exchange/monthexport.h"
#include "exchange/monthimport.h"
#include "exchange/windows/mainwindowcontext.h"
#include "exchange/windows/tfrmreceive.h"
#include "exchange/windows/tfrmsend.h"
#include "exchange/windows/windowregistration.h"
#include "exchange/workfolder.h"
#include "exchangefixture.h"
#include "observation/windows/eventhook.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/windowdispatch.h"
#include "platform/inifile.h"
#include "platform/windows/messageboxprompt.h"
#include "screenscope.h"
#include "scriptedprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
const QString kA = QStringLiteral("甲断面");

// A control of an exchange window, by the window that holds it and its name.
struct Control {
    QString window; // "send" or "receive"
    QString name;
};

// A control as its window opens on a screen: its place, its point size, whether it lies
// inside the window, and the room its text has against the room the text needs.
struct Placed {
    QRect geometry;
    double pointSize = 0;
    bool inWindow = false;
    int textRoom = 0;
    int textWidth = 0;
};

// An installation with its main window, as the menu would open the exchange windows.
struct Installation {
    explicit Installation(int sections = 1) : Installation(defaultNames(sections)) {}
    explicit Installation(const QStringList& names, bool tasks = true)
        : clock(QDateTime(QDate(2006, 6, 2), QTime(9, 0))) {
        for (const QString& name : names) {
            station.addSection(name);
            if (tasks)
                station.addTask(name, QDate(2006, 5, 1), 3, 1);
        }
        exchange::setWorkFolder(station.workFolder());
        main = std::make_unique<TFrmMain>(station.path());
        main->FormShow();
    }
    ~Installation() { exchange::setWorkFolder({}); }

    static QStringList defaultNames(int sections) {
        QStringList names;
        for (int i = 0; i < sections; ++i)
            names.append(i == 0 ? kA : QStringLiteral("断面%1").arg(i));
        return names;
    }

    testing::PromptScope prompt;
    testing::FixedClock clock;
    testing::Station station;
    std::unique_ptr<TFrmMain> main;
};
} // namespace

namespace {
// The room a number box's edit has for its text: the edit shows it two pixels in from either
// side, with the cursor after it.
int textRoom(const QComboBox* box) {
    return box->lineEdit()->contentsRect().width() - 2 * 2 - 1;
}

int textWidth(const QComboBox* box) {
    return box->lineEdit()->fontMetrics().horizontalAdvance(box->currentText());
}

// Opens the window on the screen with one section, the year and month boxes showing the
// widest values they take, and measures the control.
Placed placedOn(const QSize& screen, const Control& control) {
    const testing::ScreenScope scope(screen);
    Installation office;
    std::unique_ptr<QDialog> window;
    if (control.window == QLatin1String("send")) {
        auto* send = new TFrmSend(office.main.get());
        send->edtYear->setEditText(QStringLiteral("2026"));
        send->edtMonth->setEditText(QStringLiteral("12"));
        window.reset(send);
    } else {
        window.reset(new TFrmReceive(office.main.get()));
    }
    window->show();
    QCoreApplication::processEvents();
    auto* widget = window->findChild<QWidget*>(control.name);
    Placed placed;
    if (!widget)
        return placed;
    placed.geometry = widget->geometry();
    placed.pointSize = widget->font().pointSizeF();
    placed.inWindow = window->rect().contains(widget->geometry());
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        placed.textRoom = textRoom(box);
        placed.textWidth = textWidth(box);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // Its frame and margins take eight pixels either side.
        placed.textRoom = button->width();
        placed.textWidth = button->fontMetrics().horizontalAdvance(button->text()) + 2 * 8;
    } else if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget)) {
        placed.textRoom = widget->width();
        placed.textWidth = widget->sizeHint().width();
    }
    return placed;
}
} // namespace

Q_DECLARE_METATYPE(Control)

class TestExchangeWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<Installation> m_manySections;

private slots:
    void cleanupTestCase() { m_manySections.reset(); }

    void layout_data() {
        QTest::addColumn<int>("sections");
        QTest::addColumn<QPoint>("summaryBox");
        QTest::addColumn<QPoint>("save");
        QTest::addColumn<QRect>("lastBox");
        QTest::newRow("none") << 0 << QPoint(40, 64) << QPoint(40, 120) << QRect();
        QTest::newRow("one") << 1 << QPoint(40, 32) << QPoint(16, 214) << QRect(40, 104, 59, 17);
        QTest::newRow("two") << 2 << QPoint(40, 32) << QPoint(112, 214) << QRect(256, 104, 59, 17);
        QTest::newRow("four") << 4 << QPoint(40, 32) << QPoint(232, 241) << QRect(40, 131, 59, 17);
    }

    void layout() {
        QFETCH(int, sections);
        QFETCH(QPoint, summaryBox);
        QFETCH(QPoint, save);
        QFETCH(QRect, lastBox);
        // The design places, on the design screen.
        const testing::ScreenScope scope(QSize(1024, 768));
        Installation office(sections);
        TFrmSend send(office.main.get());
        QCOMPARE(send.sectionBoxes.size(), sections);
        QCOMPARE(send.ckbzhtj->pos(), summaryBox);
        QCOMPARE(send.bbtnSave->pos(), save);
        QCOMPARE(send.bbtnCancel->x(), save.x() + 97 + 30);
        QCOMPARE(send.Label1->isHidden(), sections == 0);
        QCOMPARE(send.edtYear->isHidden(), sections == 0);
        if (sections > 0) {
            // Seven pixels a GBK byte plus 17, unless the caption needs more.
            QCheckBox* last = send.sectionBoxes.last();
            lastBox.setWidth(std::max(lastBox.width(), last->sizeHint().width()));
            QCOMPARE(last->geometry(), lastBox);
            QCOMPARE(send.sectionBoxes.last()->property("Tag").toInt(), sections - 1);
            QCOMPARE(send.edtYear->currentText(), QStringLiteral("2006"));
            QCOMPARE(send.edtMonth->currentText(), QStringLiteral("06"));
        }
    }

    void captionsFitTheirBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("layoutWidth"); // seven pixels a GBK byte plus 17
        QTest::addColumn<QSize>("screen");
        const QList<std::pair<const char*, int>> names = {
            // Short Latin names: the width counted from bytes alone cut off their last letters.
            {"Old", 38},
            {"Empty", 52},
            {"MMMWWW", 59},
            {"Wuhan 武汉", 87},
            // A long Chinese name fits in the width of the layout, which it keeps.
            {"长江下游江阴段观测断面", 171}};
        for (const QSize& screen : {QSize(1024, 768), QSize(1280, 1024), QSize(1600, 1000)})
            for (const auto& [name, width] : names)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3")
                                             .arg(QString::fromUtf8(name))
                                             .arg(screen.width())
                                             .arg(screen.height())))
                    << QString::fromUtf8(name) << width << screen;
    }

    // A section's box shows its name whole, on any screen: there the box grows with the
    // screen width.
    void captionsFitTheirBoxes() {
        QFETCH(QString, name);
        QFETCH(int, layoutWidth);
        QFETCH(QSize, screen);
        const testing::ScreenScope scope(screen);
        Installation office(QStringList{name});
        TFrmSend send(office.main.get());
        QCheckBox* box = send.sectionBoxes.first();
        QCOMPARE(box->text(), name);
        QVERIFY2(
            box->width() >= box->sizeHint().width(),
            qPrintable(QStringLiteral("%1 < %2").arg(box->width()).arg(box->sizeHint().width())));
        if (screen.width() == 1024)
            QCOMPARE(box->width(), std::max(layoutWidth, box->sizeHint().width()));
        else
            QVERIFY(box->width() >= qRound(layoutWidth * screen.width() / 1024.0));
    }

    void controlsGrowWithTheScreen_data() {
        QTest::addColumn<Control>("control");
        QTest::addColumn<QSize>("screen");
        const QList<Control> controls = {
            {"send", "edtYear"},    {"send", "edtMonth"},     {"send", "bbtnSave"},
            {"send", "bbtnCancel"}, {"send", "sectionBox0"},  {"send", "ckbzhtj"},
            {"send", "Label2"},     {"send", "lbMonth"},      {"receive", "BitBtn1"},
            {"receive", "Label1"},  {"receive", "bbtnTrans"}, {"receive", "bbtnCancel"},
            {"receive", "pb"}};
        for (const QSize& screen :
             {QSize(1600, 1000), QSize(1280, 1024), QSize(1152, 864), QSize(1920, 1080)})
            for (const Control& c : controls)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3x%4")
                                             .arg(c.window, c.name)
                                             .arg(screen.width())
                                             .arg(screen.height())))
                    << c << screen;
    }

    // The controls placed by hand move and grow with the window: across with the screen
    // width, down with the screen height; their font grows as the window's does, once. Each
    // stays inside the window and shows its text whole: the year box "2026".
    void controlsGrowWithTheScreen() {
        QFETCH(Control, control);
        QFETCH(QSize, screen);
        const Placed design = placedOn(QSize(1024, 768), control);
        QVERIFY(design.geometry.isValid());
        const Placed fitted = placedOn(screen, control);
        const double across = screen.width() / 1024.0;
        const double down = screen.height() / 768.0;
        const auto near = [](int got, double wanted) { return qAbs(got - wanted) <= 1; };
        const QRect d = design.geometry;
        const QRect f = fitted.geometry;
        // A caption's text may grow a little more than its font: its box then grows to it.
        const bool widthFits = near(f.width(), d.width() * across) ||
                               (f.width() > d.width() * across && f.width() == fitted.textWidth);
        QVERIFY2(near(f.x(), d.x() * across) && near(f.y(), d.y() * down) && widthFits &&
                     near(f.height(), d.height() * down),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 at design, %5,%6 %7x%8 fitted")
                                .arg(d.x())
                                .arg(d.y())
                                .arg(d.width())
                                .arg(d.height())
                                .arg(f.x())
                                .arg(f.y())
                                .arg(f.width())
                                .arg(f.height())));
        const double grows = std::min(across, down);
        QVERIFY2(
            qAbs(fitted.pointSize - design.pointSize * grows) < 0.01,
            qPrintable(QStringLiteral("%1 -> %2").arg(design.pointSize).arg(fitted.pointSize)));
        QVERIFY(design.inWindow);
        QVERIFY(fitted.inWindow);
        QVERIFY2(fitted.textWidth <= fitted.textRoom,
                 qPrintable(QStringLiteral("text of %1 pixels in %2")
                                .arg(fitted.textWidth)
                                .arg(fitted.textRoom)));
    }

    void dateBoxesShowTheirValuesWhole_data() {
        QTest::addColumn<QSize>("screen");
        for (const QSize& screen :
             {QSize(1024, 768), QSize(800, 600), QSize(1600, 1000), QSize(1280, 1024)})
            QTest::newRow(
                qPrintable(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())))
                << screen;
    }

    // The year and month boxes show their widest values whole on any screen, though their
    // arrows keep their width whatever the font; the row's controls stand apart, in the window.
    void dateBoxesShowTheirValuesWhole() {
        QFETCH(QSize, screen);
        const testing::ScreenScope scope(screen);
        Installation office;
        TFrmSend send(office.main.get());
        send.edtYear->setEditText(QStringLiteral("2026"));
        send.edtMonth->setEditText(QStringLiteral("12"));
        send.show();
        QCoreApplication::processEvents();
        for (const QComboBox* box : {send.edtYear, send.edtMonth})
            QVERIFY2(textWidth(box) <= textRoom(box),
                     qPrintable(QStringLiteral("%1: text of %2 pixels in %3")
                                    .arg(box->objectName())
                                    .arg(textWidth(box))
                                    .arg(textRoom(box))));
        const QList<QWidget*> row{send.edtYear, send.lbYear, send.edtMonth, send.lbMonth};
        for (int i = 1; i < row.size(); ++i)
            QVERIFY2(row[i - 1]->geometry().right() < row[i]->x(),
                     qPrintable(row[i - 1]->objectName() + " runs into " + row[i]->objectName()));
        QVERIFY(send.rect().contains(send.lbMonth->geometry()));
    }

    void manySectionsFitTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }

    // With hundreds of sections the window stays on the screen: the section boxes scroll in a
    // list, the other controls stay in view, and Tab runs through the boxes in their order,
    // each in view in the list as it takes the focus, on to the month and the buttons.
    void manySectionsFitTheScreen() {
        QFETCH(QSize, screen);
        const testing::ScreenScope scope(screen);
        // One program folder of 500 sections serves every screen.
        if (!m_manySections)
            m_manySections = std::make_unique<Installation>(Installation::defaultNames(500), false);
        TFrmSend send(m_manySections->main.get());
        send.show();
        send.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&send));
        QCOMPARE(send.sectionBoxes.size(), 500);
        QVERIFY2(send.height() + exchange::kFrameHeight <= screen.height(),
                 qPrintable(QStringLiteral("%1 px high").arg(send.height())));
        const auto inView = [&](QWidget* w) {
            return w->isVisible() &&
                   send.rect().contains(QRect(w->mapTo(&send, QPoint(0, 0)), w->size()));
        };
        for (QWidget* w : std::initializer_list<QWidget*>{send.ckbzhtj, send.Label2, send.edtYear,
                                                          send.lbYear, send.edtMonth, send.lbMonth,
                                                          send.bbtnSave, send.bbtnCancel})
            QVERIFY2(inView(w), qPrintable(w->objectName()));
        QVERIFY(send.sectionList);
        QWidget* viewport = send.sectionList->viewport();
        const QRect list(viewport->mapTo(&send, QPoint(0, 0)), viewport->size());
        QVERIFY(list.bottom() < send.Label2->y());
        send.ckbzhtj->setFocus();
        QList<QWidget*> chain;
        for (QCheckBox* box : send.sectionBoxes)
            chain.append(box);
        chain << send.edtYear << send.edtMonth << send.bbtnSave << send.bbtnCancel;
        for (QWidget* expected : chain) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus == expected || expected->isAncestorOf(focus),
                     qPrintable(expected->objectName() + " expected, focus on " +
                                (focus ? focus->objectName() : QStringLiteral("nothing"))));
            QVERIFY2(inView(expected), qPrintable(expected->objectName()));
            if (expected->parentWidget() != &send)
                QVERIFY2(
                    list.contains(QRect(expected->mapTo(&send, QPoint(0, 0)), expected->size())),
                    qPrintable(expected->objectName() + " out of the list's view"));
        }
    }

    // While the window fits the screen its height follows the number of sections as ever.
    void sectionsThatFitStayInTheWindow() {
        const testing::ScreenScope scope(QSize(1024, 768));
        Installation office(Installation::defaultNames(45), false);
        TFrmSend send(office.main.get());
        QVERIFY(!send.sectionList);
        QCOMPARE(send.height() + exchange::kFrameHeight, 144 + 27 * 15 + 70 + 25 + 60);
        QCOMPARE(send.sectionBoxes.last()->parentWidget(), &send);
    }

    // The export takes no input while it runs, yet lets its window repaint between its steps:
    // timers run (the status-bar clock) and the busy label is painted. 关闭, Escape and 确定上报
    // meanwhile are refused.
    void exportRepaintsAndRefusesInput() {
        Installation office(3);
        TFrmSend send(office.main.get());
        send.show();
        QVERIFY(QTest::qWaitForWindowExposed(&send));
        QCoreApplication::processEvents();
        for (QCheckBox* box : send.sectionBoxes)
            box->setChecked(true);
        send.edtMonth->setEditText("05");
        QTemporaryDir out;
        office.prompt->fileAnswers.enqueue(out.filePath("五月"));
        int ticks = 0;
        bool tried = false;
        QTimer clock;
        clock.setInterval(0);
        connect(&clock, &QTimer::timeout, [&] {
            if (send.Label4->isHidden())
                return;
            ++ticks;
            if (std::exchange(tried, true))
                return;
            QTest::mouseClick(send.bbtnCancel, Qt::LeftButton);
            QTest::keyClick(&send, Qt::Key_Escape);
            QTest::mouseClick(send.bbtnSave, Qt::LeftButton);
        });
        int busyPaints = 0;
        observation::onEvents(send.Label4, [&](QEvent* e) {
            busyPaints += e->type() == QEvent::Paint;
            return false;
        });
        clock.start();
        QTest::mouseClick(send.bbtnSave, Qt::LeftButton);
        clock.stop();
        QCOMPARE(send.result(), int(QDialog::Accepted));
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        QVERIFY(busyPaints >= 1);
        QCOMPARE(office.prompt->texts(), QStringList({"选择数据存储的目录", kExportBusyMessage,
                                                      kExportBusyMessage, kExportBusyMessage}));
        QVERIFY(QFileInfo::exists(out.filePath("五月.zip")));
    }

    // The import shows that it is busy from the start and repaints between its steps; closing
    // the window, Escape and a second 导入数据 meanwhile are refused.
    void importRepaintsAndRefusesInput() {
        Installation station(3);
        QTemporaryDir out;
        const QString archive = out.filePath("五月.zip");
        QCOMPARE(station.station.exportMonth({Installation::defaultNames(3), false, "2006", "05"},
                                             archive),
                 exchange::ExportEnd::Done);
        Installation office(0);
        TFrmReceive receive(office.main.get());
        receive.show();
        QVERIFY(QTest::qWaitForWindowExposed(&receive));
        QCoreApplication::processEvents();
        office.prompt->fileAnswers.enqueue(archive);
        receive.BitBtn1Click();
        int ticks = 0;
        bool busyAtFirst = false;
        bool stayedOpen = true;
        QTimer clock;
        clock.setInterval(0);
        connect(&clock, &QTimer::timeout, [&] {
            if (receive.pb->isHidden())
                return;
            if (++ticks > 1)
                return;
            busyAtFirst = true;
            QTest::keyClick(&receive, Qt::Key_Escape);
            receive.close();
            QTest::mouseClick(receive.bbtnTrans, Qt::LeftButton);
            stayedOpen = receive.isVisible();
        });
        clock.start();
        QTest::mouseClick(receive.bbtnTrans, Qt::LeftButton);
        clock.stop();
        QVERIFY(busyAtFirst);
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        QVERIFY(stayedOpen);
        QCOMPARE(office.prompt->texts(),
                 QStringList({"选择要导入的数据文件", exchange::kImportDoneMessage}));
        QCOMPARE(receive.result(), int(QDialog::Accepted));
        QCOMPARE(office.station.rows("Data.dll", "select gcdm from tc_gcdm order by gcdm"),
                 QStringList({"断面1", "断面2", kA}));
    }

    void onlyDigitsInYearAndMonth() {
        Installation office;
        TFrmSend send(office.main.get());
        // Keys go to the box as they do when the user tabs into it.
        QTest::keyClicks(send.edtYear, " ");
        QCOMPARE(send.edtYear->currentText(), QStringLiteral("2006"));
        send.edtYear->setEditText({});
        QTest::keyClicks(send.edtYear, "2a0- 0.7x9");
        QCOMPARE(send.edtYear->currentText(), QStringLiteral("2007"));
        send.edtMonth->setEditText({});
        QTest::keyClicks(send.edtMonth, "1"); // not completed to the item "10"
        QCOMPARE(send.edtMonth->currentText(), QStringLiteral("1"));
        QTest::keyClicks(send.edtMonth, "b 2");
        QCOMPARE(send.edtMonth->currentText(), QStringLiteral("12"));
        QTest::keyClick(send.edtMonth, Qt::Key_Backspace);
        QCOMPARE(send.edtMonth->currentText(), QStringLiteral("1"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("monthShown");
        QTest::newRow("year") << "2004"
                              << "05" << true << QStringList{exchange::kYearMessage} << "05";
        QTest::newRow("month") << "2006"
                               << "13" << true << QStringList{exchange::kMonthMessage} << "13";
        QTest::newRow("nothing ticked")
            << "2006"
            << "05" << false << QStringList{exchange::kNothingChosenMessage} << "05";
        QTest::newRow("save dialog cancelled")
            << "2006"
            << "5" << true << QStringList{"选择数据存储的目录"} << "05";
        // Pasted text passes the box's key filter but not the check.
        for (const char* month : {"1%", "0_", "0a", "1-", "%", "_"})
            QTest::newRow(qPrintable(QStringLiteral("pasted month %1").arg(month)))
                << "2006" << month << true << QStringList{exchange::kMonthMessage}
                << (QString::fromLatin1(month).size() == 1 ? "0" : "") + QString::fromLatin1(month);
    }

    void refusals() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(bool, tick);
        QFETCH(QStringList, messages);
        QFETCH(QString, monthShown);
        Installation office;
        QFile stale(office.station.workFolder() + "stale.mdb");
        QDir().mkpath(office.station.workFolder());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        TFrmSend send(office.main.get());
        send.edtYear->setEditText(year);
        send.edtMonth->setEditText(month);
        send.sectionBoxes.first()->setChecked(tick);
        QTest::mouseClick(send.bbtnSave, Qt::LeftButton);
        QCOMPARE(office.prompt->texts(), messages);
        QCOMPARE(send.edtMonth->currentText(), monthShown);
        QCOMPARE(send.result(), int(QDialog::Rejected));
        // The working folder is emptied before any check.
        QVERIFY(!stale.exists());
    }

    void aNameTheManifestCannotCarryIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("CJK extension A") << QStringLiteral("\u48ba口断面");
        QTest::newRow("Hangul") << QStringLiteral("한강");
    }

    // The start-up scan registers section files by their names as they are. A name that GBK
    // cannot write is refused, naming the section, before anything is written or packed.
    void aNameTheManifestCannotCarryIsRefused() {
        QFETCH(QString, name);
        Installation office(QStringList{kA, name});
        TFrmSend send(office.main.get());
        const auto before = office.station.snapshot();
        for (QCheckBox* box : send.sectionBoxes)
            box->setChecked(true);
        send.ckbzhtj->setChecked(true);
        QTest::mouseClick(send.bbtnSave, Qt::LeftButton);
        QCOMPARE(office.prompt->messages.size(), 1); // no save dialog
        const QString text = office.prompt->last();
        QVERIFY2(text.startsWith(QStringLiteral("断面“%1”的名称不能用于上报数据：").arg(name)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("GBK")), qPrintable(text));
        QCOMPARE(send.result(), int(QDialog::Rejected));
        QVERIFY(send.Label4->isHidden());
        QCOMPARE(QDir(office.station.workFolder()).entryList(QDir::Files), QStringList());
        QVERIFY(office.station.snapshot() == before); // no log row anywhere
    }

    // The empty-slot question of a task without records: a day's slots stand four a line, and
    // the message box shows every line whole, on the screen.
    void theEmptySlotQuestionShowsItsLinesWhole() {
        testing::FixedClock clock(QDateTime(QDate(2006, 6, 2), QTime(9, 0)));
        testing::Station station;
        station.addSection(kA);
        station.addTask(kA, QDate(2006, 5, 1), 3, 1, false);
        const auto previous = platform::setPrompt(std::make_shared<platform::MessageBoxPrompt>());
        const auto restore = qScopeGuard([&] { platform::setPrompt(previous); });
        QStringList lines;
        QStringList cut;
        QRect boxRect;
        QRect screenRect;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            lines = box->text().split(u'\r');
            const int room = label->contentsRect().width();
            for (const QString& line : lines)
                if (label->fontMetrics().horizontalAdvance(line) > room)
                    cut << line;
            // At its width the label is as tall as it would be on an endless line: nothing wraps.
            const int height = label->heightForWidth(label->width());
            const int unwrapped = label->heightForWidth(10000);
            if (height != unwrapped)
                cut << QStringLiteral("%1 px high, %2 px unwrapped").arg(height).arg(unwrapped);
            boxRect = box->frameGeometry();
            screenRect = box->screen()->availableGeometry();
            box->button(QMessageBox::No)->click();
        });
        QTemporaryDir out;
        const exchange::ExportEnd end =
            station.exportMonth({{kA}, false, "2006", "05"}, out.filePath("x.zip"));
        QCOMPARE(end, exchange::ExportEnd::Stopped);
        // The section, the task's start, slots 3 and 4, four slots a line up to slot 24,
        // slots 1 and 2 of the next day, the question.
        QCOMPARE(lines.size(), 2 + 1 + 5 + 1 + 1);
        QCOMPARE(lines[3], QStringLiteral("2006-05-01， 04~05； 2006-05-01， 05~06； "
                                          "2006-05-01， 06~07； 2006-05-01， 07~08； "));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QVERIFY2(screenRect.contains(boxRect),
                 qPrintable(QStringLiteral("%1 x %2").arg(boxRect.width()).arg(boxRect.height())));
    }

    void exportThroughTheWindow() {
        Installation office;
        QTemporaryDir out;
        office.prompt->fileAnswers.enqueue(out.filePath("上报"));
        TFrmSend send(office.main.get());
        send.edtMonth->setEditText("5");
        send.sectionBoxes.first()->setChecked(true);
        send.ckbzhtj->setChecked(true);
        QTest::mouseClick(send.bbtnSave, Qt::LeftButton);
        QCOMPARE(office.prompt->texts(), QStringList{"选择数据存储的目录"});
        QVERIFY(QFileInfo::exists(out.filePath("上报.zip")));
        QCOMPARE(send.result(), int(QDialog::Accepted));
        QVERIFY(send.Label4->isHidden());
        QVERIFY(!office.main->ADOConn.connected());
        QCOMPARE(office.station.count(kA + ".mdb", "select count(*) from t_log"), 1);
    }

    void withoutSectionsTheMonthKeepsItsDesignValues() {
        Installation office(0);
        office.clock.set(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        TFrmSend send(office.main.get());
        QCOMPARE(send.edtYear->currentText(), QStringLiteral("2006"));
        QCOMPARE(send.edtMonth->currentText(), QStringLiteral("01"));
        QTemporaryDir out;
        office.prompt->fileAnswers.enqueue(out.filePath("x"));
        send.ckbzhtj->setChecked(true);
        QTest::mouseClick(send.bbtnSave, Qt::LeftButton);
        QCOMPARE(send.result(), int(QDialog::Accepted));
        platform::IniFile manifest;
        QVERIFY(manifest.load(office.station.workFolder() + "SetUp.ini"));
        QCOMPARE(manifest.value("all", "date"), QStringLiteral("2006-01"));
        QCOMPARE(office.station.rows("zhtj.mdb", "select cznr from t_log"),
                 QStringList({"上报200601本文件：综合统计数据库"}));
    }

    void anErrorHidesTheBusyLabelFirst() {
        Installation office;
        QFile::remove(office.station.folder.file("zhtj.mdb"));
        struct Watching : testing::ScriptedPrompt {
            QLabel* busy = nullptr;
            bool busyAtError = true;
            void error(const QString& text) override {
                busyAtError = !busy->isHidden();
                ScriptedPrompt::error(text);
            }
        };
        auto watching = std::make_shared<Watching>();
        const auto previous = platform::setPrompt(watching);
        TFrmSend send(office.main.get());
        watching->busy = send.Label4;
        QTemporaryDir out;
        watching->fileAnswers.enqueue(out.filePath("x"));
        send.ckbzhtj->setChecked(true);
        QTest::mouseClick(send.bbtnSave, Qt::LeftButton);
        platform::setPrompt(previous);
        QCOMPARE(watching->messages.size(), 2);
        QCOMPARE(watching->messages.last().kind, testing::PromptMessage::Error);
        QVERIFY(watching->messages.last().text.startsWith("上报数据时数据库出错："));
        QVERIFY(!watching->busyAtError);
        QCOMPARE(send.result(), int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(out.filePath("x.zip")));
    }

    void closingRefusedWhileBusy() {
        Installation office;
        TFrmSend send(office.main.get());
        QVERIFY(send.FormCloseQuery());
        send.Label4->setVisible(true);
        QVERIFY(!send.FormCloseQuery());
        QTest::mouseClick(send.bbtnSave, Qt::LeftButton);
        QCOMPARE(office.prompt->texts(), QStringList(2, kExportBusyMessage));
    }

    void busyLabelHidesWhatLiesUnderIt() {
        // The busy label stands over the prompt of the section boxes; it must be readable.
        Installation office;
        TFrmSend send(office.main.get());
        QVERIFY(send.Label4->geometry().intersects(send.Label1->geometry()));
        send.Label4->show();
        const QImage alone = send.Label4->grab().toImage();
        const QImage inWindow = send.grab(send.Label4->geometry()).toImage();
        QCOMPARE(inWindow.convertToFormat(alone.format()), alone);
    }

    void importThroughTheWindow() {
        Installation station;
        QTemporaryDir out;
        const QString archive = out.filePath("五月.zip");
        QCOMPARE(station.station.exportMonth({{kA}, false, "2006", "05"}, archive),
                 exchange::ExportEnd::Done);
        Installation office(0);
        TFrmReceive receive(office.main.get());
        QTest::mouseClick(receive.bbtnTrans, Qt::LeftButton); // nothing chosen: nothing happens
        QCOMPARE(office.prompt->texts(), QStringList());
        office.prompt->fileAnswers.enqueue(archive);
        QTest::mouseClick(receive.BitBtn1, Qt::LeftButton);
        QCOMPARE(receive.Label1->text(), QStringLiteral("五月.zip"));
        QTest::mouseClick(receive.bbtnTrans, Qt::LeftButton);
        QCOMPARE(office.prompt->texts(),
                 QStringList({"选择要导入的数据文件", exchange::kImportDoneMessage}));
        QCOMPARE(receive.result(), int(QDialog::Accepted));
        QVERIFY(receive.pb->isHidden());
        QCOMPARE(receive.pb->value(), 1);
        QCOMPARE(office.station.rows("Data.dll", "select gcdm, ifinit from tc_gcdm"),
                 QStringList({kA + "|1"}));
    }

    void aFaultyArchiveKeepsTheWindowOpen() {
        Installation office;
        QTemporaryDir out;
        QFile bad(out.filePath("bad.zip"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not an archive");
        bad.close();
        office.prompt->fileAnswers.enqueue(bad.fileName());
        TFrmReceive receive(office.main.get());
        receive.BitBtn1Click();
        receive.bbtnTransClick();
        // The refusal says why on a line of its own, naming the archive.
        QCOMPARE(office.prompt->last(),
                 exchange::kFaultyArchiveMessage +
                     QStringLiteral("\n压缩包“%1”无法读取：不是ZIP压缩包").arg(bad.fileName()));
        QCOMPARE(receive.result(), int(QDialog::Rejected));
        QVERIFY(receive.pb->isHidden());
    }

    void theMenuOpensTheWindows() {
        Installation office;
        exchange::registerWindows();
        QStringList opened;
        observation::setModalHook([&](QWidget* w) { opened.append(w->objectName()); });
        office.main->N5Click();
        office.main->N6Click();
        observation::setModalHook({});
        QCOMPARE(opened, QStringList({"FrmSend", "FrmReceive"}));
    }
};

QTEST_MAIN(TestExchangeWindows)
#include "tst_exchangewindows.moc"
