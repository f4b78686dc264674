// Every window fits the screen it opens on: at 1024 pixels wide it keeps its design size, on
// any other screen its width follows the screen width, its height the screen height and its
// font grows or shrinks with them; the main window fits a 1024 x 768 screen whole, its entry
// panel spans the window and its task memo shows its lines whole; the setup window's fields
// fill its height.
#include "observation/windows/tfrmtjselect.h"
#include "screenscope.h"
#include "tst_recording_fixture.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <memory>

Q_DECLARE_METATYPE(std::function<QWidget*(TFrmMain&)>)

namespace {
using Make = std::function<QWidget*(TFrmMain&)>;

struct Shown {
    QSize size;
    double pointSize = 0;
};

Shown showOn(const QSize& screen, Recording& r, const Make& make) {
    const testing::ScreenScope scope(screen);
    std::unique_ptr<QWidget> window(make(r.main));
    window->show();
    QCoreApplication::processEvents();
    Shown shown{window->size(), window->font().pointSizeF()};
    window->hide();
    return shown;
}

// A section whose ship-type set holds eleven rows.
void addElevenShipTypes(const QString& file) {
    platform::DbConnection db(QStringLiteral("types"));
    db.pointAt(file);
    db.exec(QStringLiteral("insert into tc_cx (cxdm, cxmc, cxlx, leftcxdm) values "
                           "(16, '滚装船', 1, '1'), (17, '油船', 1, '1')"));
}
} // namespace

class TstScreenFit : public QObject {
    Q_OBJECT
private slots:
    void dialogsScale_data();
    void dialogsScale();
    void mainWindowFitsTheScreen_data();
    void mainWindowFitsTheScreen();
    void mainWindowStatusPanels_data();
    void mainWindowStatusPanels();
    void entryPanelSpansTheWindow_data();
    void entryPanelSpansTheWindow();
    void taskMemoShowsItsLinesWhole_data();
    void taskMemoShowsItsLinesWhole();
    void setupFieldsFillTheWindow_data();
    void setupFieldsFillTheWindow();
};

void TstScreenFit::dialogsScale_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<QSize>("screen");
    const Make setup = [](TFrmMain& main) { return new TFrmSetup(&main); };
    // The setup stays with the main window; only the dialog is measured and released.
    const Make sameStart = [](TFrmMain& main) { return new TFrmSetupSel(new TFrmSetup(&main)); };
    const Make picker = [](TFrmMain& main) { return new TFrmTjSelect(&main); };
    for (const QSize& screen : {QSize(1600, 1000), QSize(1280, 1024), QSize(1152, 864)}) {
        const QByteArray size =
            QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height());
        QTest::newRow("setup " + size) << setup << screen;
        QTest::newRow("same start " + size) << sameStart << screen;
        QTest::newRow("section picker " + size) << picker << screen;
    }
}

void TstScreenFit::dialogsScale() {
    QFETCH(Make, make);
    QFETCH(QSize, screen);
    Recording r;
    const Shown design = showOn(QSize(1024, 768), r, make);
    const Shown fitted = showOn(screen, r, make);
    QCOMPARE(fitted.size, QSize(screen.width() * design.size.width() / 1024,
                                screen.height() * design.size.height() / 768));
    const double grows = std::min(screen.width() / 1024.0, screen.height() / 768.0);
    QVERIFY2(qAbs(fitted.pointSize - design.pointSize * grows) < 0.01,
             qPrintable(QStringLiteral("%1 -> %2").arg(design.pointSize).arg(fitted.pointSize)));
}

// With the widest section (eleven ship types) nothing in the main window asks for more than a
// 1024 x 768 screen, and the status panels keep their design widths.
void TstScreenFit::mainWindowFitsTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
    QTest::newRow("1600x1000") << QSize(1600, 1000);
}

// With the widest section (eleven ship types) nothing in the main window asks for more than
// the screen.
void TstScreenFit::mainWindowFitsTheScreen() {
    QFETCH(QSize, screen);
    const testing::ScreenScope scope(screen);
    Recording r;
    r.folder.addSection(QStringLiteral("长江一号"));
    addElevenShipTypes(r.file(QStringLiteral("长江一号")));
    QVERIFY(r.startTask());
    r.main.show();
    QCoreApplication::processEvents();
    const QSize needed = r.main.minimumSizeHint().expandedTo(r.main.minimumSize());
    // The title bar and a panel of the desktop take some 60 pixels of the height.
    QVERIFY2(needed.width() <= screen.width() && needed.height() <= screen.height() - 60,
             qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
}

void TstScreenFit::mainWindowStatusPanels_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("panel0");
    QTest::addColumn<int>("panel1");
    QTest::addColumn<int>("firstColumn");
    QTest::newRow("1024x768") << QSize(1024, 768) << 300 << 450 << 182;
    QTest::newRow("1600x1000") << QSize(1600, 1000) << 468 << 703 << 284;
    QTest::newRow("800x600") << QSize(800, 600) << 234 << 351 << 142;
}

void TstScreenFit::mainWindowStatusPanels() {
    QFETCH(QSize, screen);
    QFETCH(int, panel0);
    QFETCH(int, panel1);
    QFETCH(int, firstColumn);
    double designHeader = 0;
    {
        const testing::ScreenScope scope(QSize(1024, 768));
        Recording design;
        designHeader = design.main.dbgt_qvclgcb->horizontalHeader()->font().pointSizeF();
    }
    const testing::ScreenScope scope(screen);
    Recording r;
    // The grid grows with the window: its columns and the font of its header.
    QCOMPARE(r.main.dbgt_qvclgcb->columnWidth(0), firstColumn);
    const double grows = std::min(screen.width() / 1024.0, screen.height() / 768.0);
    QVERIFY(qAbs(r.main.dbgt_qvclgcb->horizontalHeader()->font().pointSizeF() -
                 designHeader * grows) < 0.01);
    auto* welcome = r.main.findChild<QLabel*>(QStringLiteral("SbarPanel0"));
    QCOMPARE(welcome->minimumWidth(), panel0);
    QCOMPARE(r.main.findChild<QLabel*>(QStringLiteral("SbarPanel1"))->minimumWidth(), panel1);
    // The welcome text is shown whole within its panel.
    QVERIFY(QFontMetrics(welcome->font()).horizontalAdvance(welcome->text()) <=
            welcome->contentsRect().width());
    QVERIFY(r.main.windowState().testFlag(Qt::WindowMaximized));
}

namespace {
void addScreens() {
    QTest::addColumn<QSize>("screen");
    for (const QSize& screen : {QSize(1024, 768), QSize(1280, 1024), QSize(1600, 1000)})
        QTest::newRow(QByteArray::number(screen.width()) + "x" +
                      QByteArray::number(screen.height()))
            << screen;
}

// The main window with a task under way, at the size it takes on the screen (maximised, it
// would take the offscreen platform's own screen).
void showWithTask(Recording& r, const QSize& screen) {
    QVERIFY(r.startTask());
    r.main.show();
    QCoreApplication::processEvents();
    r.main.setWindowState(Qt::WindowNoState);
    r.main.resize(screen.width(), screen.height() - 60);
    QCoreApplication::processEvents();
    r.main.centralWidget()->layout()->activate();
    QCOMPARE(r.main.width(), screen.width());
}
} // namespace

void TstScreenFit::entryPanelSpansTheWindow_data() {
    addScreens();
}

// The right-most fields of every row of the panel end at its right margin: the panel does
// not leave a part of the window empty on a larger screen.
void TstScreenFit::entryPanelSpansTheWindow() {
    QFETCH(QSize, screen);
    const testing::ScreenScope scope(screen);
    Recording r;
    showWithTask(r, screen);
    QWidget* panel = r.main.GXPanel;
    QCOMPARE(panel->width(), r.main.centralWidget()->contentsRect().width() -
                                 r.main.centralWidget()->layout()->contentsMargins().left() -
                                 r.main.centralWidget()->layout()->contentsMargins().right());
    const int end = panel->contentsRect().right() - panel->layout()->contentsMargins().right();
    for (QWidget* field : QList<QWidget*>{r.main.cbhlbh, r.main.edtGRGhx, r.main.edtGrg1,
                                          r.main.edtGrgcbDX, r.main.btnUpdateLrr}) {
        const int right = field->mapTo(panel, QPoint(field->width() - 1, 0)).x();
        QVERIFY2(right >= end - 1, qPrintable(QStringLiteral("%1 ends at %2 of %3")
                                                  .arg(field->objectName())
                                                  .arg(right)
                                                  .arg(end)));
    }
}

void TstScreenFit::taskMemoShowsItsLinesWhole_data() {
    addScreens();
}

// However small the window is made, the six lines of the task memo show without a scroll bar.
void TstScreenFit::taskMemoShowsItsLinesWhole() {
    QFETCH(QSize, screen);
    const testing::ScreenScope scope(screen);
    Recording r;
    showWithTask(r, screen);
    QCOMPARE(r.main.memSE->blockCount(), 6);
    r.main.resize(r.main.minimumSizeHint().expandedTo(r.main.minimumSize()));
    QCoreApplication::processEvents();
    r.main.centralWidget()->layout()->activate();
    QCoreApplication::processEvents();
    QCOMPARE(r.main.memSE->verticalScrollBar()->maximum(), 0);
}

void TstScreenFit::setupFieldsFillTheWindow_data() {
    addScreens();
}

// The setup window's height grows with the screen: the rows share it, no band is left empty
// under the buttons.
void TstScreenFit::setupFieldsFillTheWindow() {
    QFETCH(QSize, screen);
    const testing::ScreenScope scope(screen);
    Recording r;
    TFrmSetup setup(&r.main);
    setup.show();
    QCoreApplication::processEvents();
    setup.layout()->activate();
    const int above = setup.cbDmmc->geometry().top();
    const int below = setup.height() - setup.bbtnSave->geometry().bottom() - 1;
    QVERIFY2(qAbs(below - above) <= 2,
             qPrintable(QStringLiteral("%1 pixels above the fields, %2 under the buttons")
                            .arg(above)
                            .arg(below)));
}

QTEST_MAIN(TstScreenFit)
#include "tst_screenfit.moc"
