/*
 * Joins the given lines into one text and shows it in a read-only dialog; exec() blocks until the
 * user closes it, and the children die with the window.
 */
#include "stores/forms/ImportErrorsWindow.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

void ShowImportErrorsWindow(const QStringList &List, QWidget *Parent)
{
    QDialog window(Parent);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *memo = new QPlainTextEdit(&window);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(List.join(QLatin1Char('\n')));
    layout->addWidget(memo);
    window.resize(560, 360);
    window.exec();
}
