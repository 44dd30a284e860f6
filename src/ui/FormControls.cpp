#include "ui/FormControls.h"

#include "ui/ClickableLabel.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ui::controls {

namespace {

QString withoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

QWidget* line(const QString& name, QColor colour, QRect place, QWidget* parent)
{
    auto* result = new QWidget(parent);
    result->setObjectName(name);
    result->setGeometry(place.x(), place.y(), place.width(), 1);
    QPalette palette = result->palette();
    palette.setColor(QPalette::Window, colour);
    result->setPalette(palette);
    result->setAutoFillBackground(true);
    return result;
}

QGroupBox* frame(const QString& title, const QString& name, QRect place, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setAccessibleName(title);
    return box;
}

QRadioButton* optionButton(const QString& name, QRect place, QWidget* frame)
{
    auto* button = new QRadioButton(frame);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

ClickableLabel* optionLabel(const QString& text, const QString& name, QRect place,
                            QRadioButton* option, QWidget* frame)
{
    auto* label = new ClickableLabel(text, frame);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAccessibleName(text);
    option->setAccessibleName(text);
    return label;
}

QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setAccessibleName(withoutAccessKey(caption));
    return button;
}

QPushButton* commandButton(const QString& caption, const QString& name, QRect place,
                           QWidget* parent)
{
    auto* button = commandButton(caption, name, parent);
    button->setGeometry(place);
    return button;
}

QLabel* plainLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(text);
    return label;
}

QLabel* plainLabel(const QString& text, const QString& name, QRect place, QWidget* parent)
{
    auto* label = plainLabel(text, name, parent);
    label->setGeometry(place);
    return label;
}

} // namespace ui::controls
