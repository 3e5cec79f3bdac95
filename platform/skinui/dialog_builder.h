// Builds a window's controls from a layout file of the skin resources. The
// root element is <Window> (size, mininfo, maxinfo, caption, sizebox, bktrans)
// holding <Font> and <Default> entries and one control, the root control.
// Tags: Control, Label, Text, Button, Option, CheckBox, Edit, GifAnim,
// Container, VerticalLayout, HorizontalLayout; any other tag goes to the
// callback, and a tag nobody makes fails the whole build.
#pragma once

#include <QString>

#include "platform/skinui/notify.h"
#include "platform/skinui/xml_node.h"

namespace bd::skin {

class CControlUI;
class CPaintManagerUI;

class CDialogBuilder {
public:
    // The root control, or null (with LastError() saying why). The controls
    // get the manager and, when it has one, the manager's window as parent.
    CControlUI* Create(const QString& layoutName, IDialogBuilderCallback* callback,
                       CPaintManagerUI* manager, CControlUI* parent = nullptr);
    CControlUI* CreateFromXml(const QByteArray& xml, IDialogBuilderCallback* callback,
                              CPaintManagerUI* manager, CControlUI* parent = nullptr);
    const QString& LastError() const { return error_; }

    // A control of a tag the library knows; null for any other tag.
    static CControlUI* CreateBuiltIn(const QString& tag);

private:
    CControlUI* Build(const XmlNode& node, IDialogBuilderCallback* callback,
                      CPaintManagerUI* manager, CControlUI* parent);
    void ApplyWindowAttributes(const XmlNode& window, CPaintManagerUI* manager);

    QString error_;
};

}  // namespace bd::skin
