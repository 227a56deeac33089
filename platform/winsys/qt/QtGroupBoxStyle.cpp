/*
 * Lays out and paints group boxes whose frame line runs through the middle of the caption's
 * height. The layout override works out the caption, frame and contents rectangles from the
 * option's font, and the painting override asks it for the first two, so both agree on where
 * things stand. Other controls, and options of another type, go to the base style.
 */
#include "platform/winsys/qt/QtGroupBoxStyle.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace {

// The caption's distance from the frame's left edge and its padding on either side.
constexpr int CaptionLeft = 7;
constexpr int CaptionPadding = 1;

}

QRect TQtGroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                       const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const int lineHeight = option->fontMetrics.height();
    switch (part) {
    case SC_GroupBoxLabel:
        // A text 40 pixels wide gets a 42-pixel rectangle.
        return {option->rect.left() + CaptionLeft, option->rect.top(),
                option->fontMetrics.horizontalAdvance(box->text) + 2 * CaptionPadding, lineHeight};
    case SC_GroupBoxFrame:
        // With a line height of 15 the frame starts 7 pixels down and the contents 15.
        return option->rect.adjusted(0, lineHeight / 2, 0, 0);
    case SC_GroupBoxContents:
        return option->rect.adjusted(1, lineHeight, -1, -1);
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

void TQtGroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
    const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
    painter->save();
    // The frame's line stops on either side of the caption.
    painter->setClipRegion(QRegion(option->rect).subtracted(caption));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(option->palette.color(QPalette::Mid));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-pixel line on whole pixels, so antialiasing does not
    // blur its straight sides.
    painter->drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
    // Drawn after restore, since the clip above leaves out the caption's own rectangle.
    drawItemText(painter, caption.adjusted(CaptionPadding, 0, -CaptionPadding, 0),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, option->palette,
                 (option->state & State_Enabled) != 0, box->text, QPalette::WindowText);
}
