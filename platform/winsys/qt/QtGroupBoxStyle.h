#pragma once

#include <QProxyStyle>

// The desktop's style with the caption of a group box standing on the frame's top line,
// half a line of text down, as the platform's group boxes have it; Qt's own styles put it
// above the frame. A style rather than a style sheet, because a style sheet on the group
// box would stop its children from taking their parent's font.
class TQtGroupBoxStyle final : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};
