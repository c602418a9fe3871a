#pragma once

// What the e-invoicing that works behind the windows has to tell the people at them: the tax
// authority refused an invoice that the background sender sent (a till's sale saves without
// waiting for the authority). Said on the program's thread; every sales window shows it on its
// status line.

#include <QObject>
#include <QString>

class TZatcaNotices : public QObject
{
    Q_OBJECT
public:
    // On the program's thread: every listening window hears Text at once.
    void Tell(const QString &Text) { emit Told(Text); }

signals:
    void Told(const QString &Text);
};

// The program's one notice board of e-invoicing.
TZatcaNotices &ZatcaNotices();
