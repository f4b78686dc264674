#include "exchange/windows/tfrmsend.h"

#include "exchange/monthexport.h"
#include "exchange/windows/mainwindowcontext.h"
#include "exchange/workfolder.h"
#include "observation/windows/eventhook.h"
#include "observation/windows/tfrmmain.h"
#include "platform/clock.h"
#include "platform/numericfields.h"
#include "platform/prompt.h"
#include "platform/textencoding.h"
#include "platform/windows/busyrepaint.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"
#include "platform/windows/typedcombobox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace {
// The pixel height of the busy label's font at the design screen.
constexpr int kBusyPixels = 35;

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(left, top);
    return l;
}

QComboBox* numberBox(QWidget* parent, const char* name, int from, int to, int digits, int left,
                     int width) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    platform::makeTypedComboBox(box);
    for (int i = from; i <= to; ++i)
        box->addItem(QStringLiteral("%1").arg(i, digits, 10, QLatin1Char('0')));
    box->lineEdit()->setMaxLength(digits);
    box->setGeometry(left, 0, width, 22);
    // Only digits and backspace reach the field. The box passes its keys on to its line edit
    // without that edit's filters, so both are filtered.
    const auto digitsOnly = [](QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        switch (observation::keyKind(key)) {
        case observation::KeyKind::Enter:
            return true;
        case observation::KeyKind::Character:
            return !platform::isDigitKey(key->text().at(0));
        default:
            return false;
        }
    };
    observation::onEvents(box, digitsOnly);
    observation::onEvents(box->lineEdit(), digitsOnly);
    return box;
}

// The width a number box needs to show its widest value whole: its edit field shows a text two
// pixels in from either side with the cursor after it, and the arrow beside the field keeps
// its width whatever the font.
int widthForValues(const QComboBox* box) {
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    return box->width() - field.width() + widest + 2 * 2 + 1;
}
} // namespace

TFrmSend::TFrmSend(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSend"));
    setWindowTitle(QStringLiteral("上报数据断面选择"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    FormCreate();
}

void TFrmSend::FormCreate() {
    exchange::setOuterSize(this, 291, 215);
    Label3 = label(this, "Label3", QStringLiteral("综合统计数据库："), 24, 8);
    ckbzhtj = new QCheckBox(exchange::kSummaryCaption, this);
    ckbzhtj->setObjectName(QStringLiteral("ckbzhtj"));
    Label1 = label(this, "Label1", QStringLiteral("请选择要上报数据的断面："), 24, 64);
    Label2 = label(this, "Label2", QStringLiteral("请填写观测断面要上报数据的月份："), 24, 0);
    edtYear = numberBox(this, "edtYear", 2006, 2026, 4, 40, 57);
    lbYear = label(this, "lbYear", QStringLiteral("年 "), 104, 0);
    edtMonth = numberBox(this, "edtMonth", 1, 12, 2, 128, 41);
    lbMonth = label(this, "lbMonth", QStringLiteral("月"), 176, 0);
    edtYear->setEditText(QStringLiteral("2006"));
    edtMonth->setEditText(QStringLiteral("01"));
    bbtnSave = new QPushButton(QStringLiteral("确定上报"), this);
    bbtnSave->setObjectName(QStringLiteral("bbtnSave"));
    bbtnSave->resize(97, 25);
    bbtnCancel = new QPushButton(QStringLiteral("关闭"), this);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    bbtnCancel->resize(97, 25);
    Label4 = label(this, "Label4", QStringLiteral("正在导出请稍候"), 16, 56);
    QFont busyFont = font();
    busyFont.setPixelSize(kBusyPixels);
    Label4->setFont(busyFont);
    Label4->setStyleSheet(QStringLiteral("color: red"));
    // It stands over the prompt of the section boxes and hides it while shown.
    Label4->setAutoFillBackground(true);
    Label4->adjustSize();
    Label4->hide();
    connect(bbtnSave, &QPushButton::clicked, this, &TFrmSend::bbtnSaveClick);
    connect(bbtnCancel, &QPushButton::clicked, this, &TFrmSend::close);

    QStringList names;
    if (FrmMain) {
        platform::DbQuery q(FrmMain->AdoConnDatadll,
                            QStringLiteral("select * from tc_gcdm where ifinit = true order by "
                                           "gcdm"));
        while (q.next())
            names.append(q.text(QStringLiteral("gcdm")));
    }
    for (int i = 0; i < names.size(); ++i) {
        auto* box = new QCheckBox(names[i], this);
        box->setObjectName(QStringLiteral("sectionBox%1").arg(i));
        box->setProperty("Tag", i);
        // Seven pixels a byte fitted the old 9-point font; our fonts may be wider, and a box
        // never cuts off its section's name.
        const int width =
            std::max(7 * int(platform::gbkByteLength(names[i])) + 17, box->sizeHint().width());
        box->setGeometry(QList<int>{40, 256, 472}[i % 3], 104 + 27 * (i / 3), width, 17);
        sectionBoxes.append(box);
    }
    layOut(int(names.size()));
    // Every control stands at its design place now, the section boxes too: the window and all
    // of them adapt to the screen at once.
    adaptLayout();
    fitSectionsToScreen();
    setKeyboardOrder();
    platform::enterPressesFocusedButton(this);
    // Without sections the hidden fields keep "2006" and "01", and a summary-only export
    // carries that month.
    if (names.isEmpty())
        return;
    const QDate today = platform::now().date();
    edtYear->setEditText(QString::number(today.year()));
    edtMonth->setEditText(QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
}

void TFrmSend::layOut(int n) {
    ckbzhtj->adjustSize();
    for (QLabel* l : {Label1, Label2, lbYear, lbMonth, Label3})
        l->adjustSize();
    if (n == 0) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{Label1, Label2, lbYear, lbMonth, edtYear, edtMonth})
            w->hide();
        ckbzhtj->move(40, 64);
        bbtnSave->move(40, 120);
        bbtnCancel->move(40 + 97 + 30, 120);
        return;
    }
    ckbzhtj->move(40, 32);
    const int label2Top = 144 + 27 * (n / 3);
    Label2->move(24, label2Top);
    edtYear->move(40, label2Top + 30);
    edtMonth->move(128, label2Top + 30);
    lbYear->move(104, label2Top + 34);
    lbMonth->move(176, label2Top + 34);
    const int saveLeft = n == 1 ? 16 : n == 2 ? 112 : 232;
    const int width = n == 1 ? 270 : n == 2 ? 500 : 770;
    bbtnSave->move(saveLeft, label2Top + 70);
    bbtnCancel->move(saveLeft + bbtnSave->width() + 30, label2Top + 70);
    exchange::setOuterSize(this, width, bbtnSave->y() + bbtnSave->height() + 60);
    fitDateRow();
}

void TFrmSend::fitDateRow() {
    int shift = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{edtYear, lbYear, edtMonth, lbMonth}) {
        w->move(w->x() + shift, w->y());
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            const int grow = std::max(0, widthForValues(box) - box->width());
            box->resize(box->width() + grow, box->height());
            shift += grow;
        }
    }
}

void TFrmSend::adaptLayout() {
    platform::adaptToScreen(this, false);
    const QSize screen = platform::screenSizeOf(this);
    const double grows = platform::fitToScreen(screen.width(), screen.height(), 0, 0).fontScale;
    // The busy label has a font of its own, which the adaptation leaves alone.
    QFont busyFont = Label4->font();
    busyFont.setPixelSize(std::max(1, qRound(kBusyPixels * grows)));
    Label4->setFont(busyFont);
    Label4->adjustSize();
    // A caption grows with the width of the screen and its font with the smaller factor, but a
    // text does not grow quite evenly with its font: a caption as wide as its text at the
    // design font keeps room for all of it.
    QList<QWidget*> captions{Label1, Label2, Label3, lbYear, lbMonth, ckbzhtj};
    for (QCheckBox* box : sectionBoxes)
        captions.append(box);
    for (QWidget* caption : captions)
        caption->resize(std::max(caption->width(), caption->sizeHint().width()), caption->height());
    fitDateRow();
}

void TFrmSend::fitSectionsToScreen() {
    const int room = platform::availableScreenHeightOf(this) - exchange::kFrameHeight;
    const int excess = height() - room;
    if (sectionBoxes.isEmpty() || excess <= 0)
        return;
    const double down = platform::screenSizeOf(this).height() / 768.0;
    const int top = sectionBoxes.first()->y();
    // The list keeps a margin above its first box and below its last, and stands that far
    // above the month's prompt.
    const int gap = qRound(10 * down);
    const int listHeight = std::max(sectionBoxes.first()->height() + 2 * gap,
                                    Label2->y() - excess - gap - (top - gap));
    sectionList = new QScrollArea(this);
    sectionList->setObjectName(QStringLiteral("sectionList"));
    sectionList->setFrameShape(QFrame::NoFrame);
    sectionList->setFocusPolicy(Qt::NoFocus);
    sectionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sectionList->setGeometry(0, top - gap, width(), listHeight);
    auto* content = new QWidget;
    int right = 0;
    int bottom = 0;
    for (QCheckBox* box : sectionBoxes) {
        const QRect place = box->geometry().translated(0, gap - top);
        box->setParent(content);
        box->setGeometry(place);
        right = std::max(right, place.right() + 1);
        bottom = std::max(bottom, place.bottom() + 1);
    }
    content->resize(right, bottom + gap);
    sectionList->setWidget(content);
    sectionList->show();
    const int shift = Label2->y() - (sectionList->geometry().bottom() + 1 + gap);
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, edtYear, lbYear, edtMonth, lbMonth,
                                                      bbtnSave, bbtnCancel})
        w->move(w->x(), w->y() - shift);
    resize(width(), height() - shift);
    Label4->raise();
}

void TFrmSend::setKeyboardOrder() {
    // Tab runs through the boxes in their order on the screen, then the month and the buttons.
    QList<QWidget*> chain{ckbzhtj};
    for (QCheckBox* box : sectionBoxes)
        chain.append(box);
    chain << edtYear << edtMonth << bbtnSave << bbtnCancel;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TFrmSend::bbtnSaveClick() {
    if (!Label4->isHidden()) {
        platform::prompt().information(kExportBusyMessage);
        return;
    }
    exchange::ExchangeContext c = exchange::mainWindowContext();
    exchange::ExportChoice choice;
    QString chosen;
    try {
        exchange::prepareWorkFolder(c.workFolder, c.exchange);
        for (QCheckBox* box : sectionBoxes)
            if (box->isChecked())
                choice.sections.append(box->text());
        choice.summary = ckbzhtj->isChecked();
        choice.year = edtYear->currentText().trimmed();
        choice.month = edtMonth->currentText().trimmed();
        const QString refusal = exchange::checkExportChoice(choice);
        if (choice.month != edtMonth->currentText().trimmed())
            edtMonth->setEditText(choice.month);
        if (!refusal.isEmpty()) {
            platform::prompt().information(refusal);
            return;
        }
        chosen = platform::prompt().saveFileName(QStringLiteral("选择数据存储的目录"),
                                                 exchange::defaultArchiveName(c, choice),
                                                 QStringLiteral("ZIP压缩文件 (*.zip)"));
    } catch (const exchange::ExchangeError& e) {
        platform::prompt().error(QStringLiteral("上报数据时出错：") + e.text());
        return;
    } catch (const platform::DbError& e) {
        platform::prompt().error(QStringLiteral("上报数据时数据库出错：") + e.text());
        return;
    }
    if (chosen.isEmpty())
        return;
    // The export takes no input while it runs, but lets the window repaint between its steps:
    // the closed save dialog leaves the screen, the busy label shows.
    c.step = platform::repaintWhileBusy;
    Label4->show();
    c.stepDone();
    const exchange::ExportEnd end = exchange::runExport(c, choice, exchange::archivePathFor(chosen),
                                                        [this] { Label4->hide(); });
    Label4->hide();
    if (end == exchange::ExportEnd::Done)
        accept();
}

bool TFrmSend::FormCloseQuery() {
    if (Label4->isHidden())
        return true;
    platform::prompt().information(kExportBusyMessage);
    return false;
}

void TFrmSend::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TFrmSend::reject() {
    if (FormCloseQuery())
        QDialog::reject();
}
