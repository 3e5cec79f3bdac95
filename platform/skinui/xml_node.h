// A layout file read into a small element tree. Attributes keep their order,
// since controls apply them one after the other.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace bd::skin {

struct XmlNode {
    QString tag;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<XmlNode> children;
    int line = 0;

    // The first attribute of this name, or nothing.
    std::optional<QString> Attribute(const QString& name) const;
};

struct XmlResult {
    std::optional<XmlNode> root;
    QString error;  // with the line, when root is empty
};

XmlResult ParseXml(const QByteArray& data);

}  // namespace bd::skin
