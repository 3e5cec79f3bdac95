#include "platform/skinui/xml_node.h"

#include <QXmlStreamReader>

namespace bd::skin {

std::optional<QString> XmlNode::Attribute(const QString& name) const {
    for (const auto& [key, value] : attributes) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

XmlResult ParseXml(const QByteArray& data) {
    QXmlStreamReader reader(data);
    std::vector<XmlNode> stack;
    XmlResult result;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            XmlNode node;
            node.tag = reader.name().toString();
            node.line = static_cast<int>(reader.lineNumber());
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                node.attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            }
            stack.push_back(std::move(node));
        } else if (reader.isEndElement()) {
            XmlNode done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty()) {
                result.root = std::move(done);
            } else {
                stack.back().children.push_back(std::move(done));
            }
        }
    }
    if (reader.hasError()) {
        result.root.reset();
        result.error =
            QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    } else if (!result.root) {
        result.error = QStringLiteral("no element");
    }
    return result;
}

}  // namespace bd::skin
