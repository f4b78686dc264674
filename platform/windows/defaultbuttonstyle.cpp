/*
 * Wraps the application's style so that a default push button is drawn as a plain one and then,
 * unless it is focused or disabled, outlined thinly in the text colour; one such style is made on
 * first use and parented to the application.
 */
#include "platform/windows/defaultbuttonstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace platform {

namespace {

class DefaultButtonStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonBevel || !button ||
            !(button->features & QStyleOptionButton::DefaultButton)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The copy with the default flag cleared makes the base style draw an ordinary button
        // frame.
        QStyleOptionButton plain = *button;
        plain.features &= ~QStyleOptionButton::DefaultButton;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        if ((button->state & State_HasFocus) || !(button->state & State_Enabled))
            return;
        // Over the stock style's outline, in the colour of text rather than of focus.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->palette.color(QPalette::WindowText), 1));
        painter->setBrush(Qt::NoBrush);
        // Half-pixel offsets put the antialiased 1-pixel line on pixel centres; the top and right
        // edges are pulled in one pixel further.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 1.5, -1.5, -0.5), 2, 2);
        painter->restore();
    }
};

} // namespace

QStyle* defaultButtonStyle() {
    // The QPointer turns null if the application deletes the style, so the next call makes a new
    // one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new DefaultButtonStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace platform
