#pragma once

#include <stdexcept>
#include <string>

#include <QString>

// A text that does not read as the number or value asked for.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
};
