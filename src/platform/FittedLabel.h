#pragma once

#include <QLabel>

class QTextLayout;

// A label that shows a stored value as plain text within the width its layout gives it, so a
// long value never widens its window. A value that fits shows as any label shows it. Beyond
// the width of a few words a value holds no room of its own: one line too wide for the label
// is cut short with "…" and shown whole in the hint (unless the label has a hint of its own),
// and a label that wraps breaks a word too wide for it wherever the line ends.
class FittedLabel : public QLabel {
public:
    explicit FittedLabel(QWidget* Parent = nullptr);

    QSize minimumSizeHint() const override;
    int heightForWidth(int Width) const override;

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    QRect TextRect() const;
    // The text, or one of its words, is wider than Width leaves for it.
    bool TooWideFor(int Width) const;
    bool CutShort() const;
    // The wrapped lines of a text with a word wider than Width; the height they take.
    int LayOutWrapped(QTextLayout& Layout, int Width) const;
    void PaintWrapped(QPainter& Painter, const QRect& Area) const;
};
