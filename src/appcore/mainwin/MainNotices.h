#pragma once

// What the parts of the program that work behind the windows have to tell the people at the
// main window, such as a sale whose e-invoice the tax authority refused after it was saved:
// shown in full in every main window, above its child windows, whichever of them is open,
// until what it names has been looked at. Each source works its notice out again from what
// the company holds when asked (at a log-in, a change of language), so a notice that still
// stands is there again at the next log-in.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

struct TMainNotice
{
    // The source's name; one notice per source.
    QString Key;
    QString Text;
    // The caption of the button that opens what the notice names (none when empty).
    QString Action;
    std::function<void()> Open;
};

class TMainNotices : public QObject
{
    Q_OBJECT
public:
    // Puts the notice up, or replaces the one of its key; a notice without text takes it down.
    void Post(const TMainNotice &Notice);
    void Withdraw(const QString &Key);
    const QList<TMainNotice> &Notices() const { return FNotices; }
    // A source that works its notice out again when asked; a second one of a name replaces
    // the first.
    void AddSource(const QString &Name, std::function<void()> Refresh);
    // Every source works its notice out again.
    void Refresh();

signals:
    void Changed();

private:
    QList<TMainNotice> FNotices;
    QList<QPair<QString, std::function<void()>>> FSources;
};

// The program's one board of notices for the main windows.
TMainNotices &MainNotices();
