#pragma once

#include <QString>
#include <stdexcept>

// A value that cannot be converted (an impossible date, a text that is not a number).
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
