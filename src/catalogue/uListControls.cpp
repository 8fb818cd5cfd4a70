/*
 * Builds the shared look of list windows: a clickable link label, a left-to-right gradient for
 * trees and a group box that stacks the links it is given.
 */
#include "uListControls.h"

#include <QGroupBox>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

TLinkLabel::TLinkLabel(const QString& Text, QWidget* Parent)
    : QLabel(Text, Parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    SetColour(QColor(0, 0, 255));
}

void TLinkLabel::SetColour(const QColor& Colour)
{
    QPalette colours = palette();
    // Setting all three groups keeps the colour the same when the window loses focus or the label
    // is disabled.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::WindowText, Colour);
    setPalette(colours);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event)
{
    QLabel::mouseReleaseEvent(Event);
    // Releasing outside the label cancels the click, and a label without an OnClick does nothing.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) &&
        OnClick)
        OnClick();
}

void ApplyListGradient(QTreeWidget* Tree)
{
    QLinearGradient background(0, 0, 1, 0);
    // Object coordinates run from 0 to 1 across the painted area, so the gradient fits any width.
    background.setCoordinateMode(QGradient::ObjectMode);
    background.setColorAt(0, QColor(216, 228, 248));
    background.setColorAt(1, QColor(157, 185, 235));
    QPalette colours = Tree->palette();
    colours.setBrush(QPalette::Base, background);
    Tree->setPalette(colours);
}

QGroupBox* NewManageBox(QWidget* Parent, std::initializer_list<QWidget*> Links)
{
    auto* manage = new QGroupBox("Manage", Parent);
    manage->setObjectName("grpManage");
    auto* layout = new QVBoxLayout(manage);
    for (QWidget* link : Links)
        layout->addWidget(link);
    return manage;
}
