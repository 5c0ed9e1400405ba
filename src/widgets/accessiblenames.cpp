#include "widgets/accessiblenames.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

#include "core/langtext.h"

namespace {
// Where a control's name comes from, kept on the control itself.
constexpr char NameLabelProperty[] = "accessibleNameLabel";
constexpr char NameTextProperty[] = "accessibleNameText";
} // namespace

void NameAfterLabel(QWidget *control, QLabel *label)
{
    control->setProperty(NameLabelProperty, QVariant::fromValue(QPointer<QLabel>(label)));
    // The first control of a label is its buddy: the label's access key then moves there.
    if (!label->buddy())
        label->setBuddy(control);
}

void NameByText(QWidget *control, int textNumber)
{
    control->setProperty(NameTextProperty, textNumber);
}

void ApplyAccessibleNames(QWidget *window)
{
    for (QWidget *control : window->findChildren<QWidget *>()) {
        const QVariant label = control->property(NameLabelProperty);
        const QVariant text = control->property(NameTextProperty);
        if (const QPointer<QLabel> named = label.value<QPointer<QLabel>>())
            control->setAccessibleName(NameOfCaption(named->text()));
        else if (text.isValid())
            control->setAccessibleName(LangText(text.toInt()));
    }
}

QString NameOfCaption(const QString &caption)
{
    QString name;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" shows one "&"; a single "&" marks the access key and is not read.
        if (caption.at(i) == u'&' && ++i == caption.size())
            break;
        name.append(caption.at(i));
    }
    name = name.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}
