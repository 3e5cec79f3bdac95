/*
 * Turns layout XML into a tree of controls. Create reads a layout by name and passes it to
 * CreateFromXml, which parses it, registers fonts, default lists and window attributes with the
 * manager, and then has Build make the controls recursively. Registration has to come first,
 * because Build looks up the defaults of each tag as it goes. A failure at any depth deletes the
 * controls made so far and returns null with the reason in error_, but what was registered with
 * the manager stays.
 */
#include "platform/skinui/dialog_builder.h"

#include <QWidget>

#include "platform/skinui/attribute_values.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/container.h"
#include "platform/skinui/edit.h"
#include "platform/skinui/image_desc.h"
#include "platform/skinui/paint_manager.h"
#include "platform/skinui/skin_resources.h"

namespace bd::skin {

namespace {

// The files the image attributes of a layout name ("bkimage", "normalimage"...).
void AddImageNames(const XmlNode& node, QStringList& names) {
    // Goes by the end of the attribute name, in any case, so new image attributes are picked up
    // without a change here. Images named inside a <Default> value are not collected, since that
    // list is still plain text.
    for (const auto& [name, value] : node.attributes) {
        if (name.endsWith(QStringLiteral("image"), Qt::CaseInsensitive)) {
            const ImageDesc desc = ParseImageDesc(value);
            if (!desc.empty()) {
                names << desc.file;
            }
        }
    }
    for (const XmlNode& child : node.children) {
        AddImageNames(child, names);
    }
}

}  // namespace

// Tags are matched exactly, including case. The new control has no parent yet, so it belongs to
// the caller until it is given one.
CControlUI* CDialogBuilder::CreateBuiltIn(const QString& tag) {
    if (tag == u"Control") {
        return new CControlUI;
    }
    if (tag == u"Label") {
        return new CLabelUI;
    }
    if (tag == u"Text") {
        return new CTextUI;
    }
    if (tag == u"Button") {
        return new CButtonUI;
    }
    if (tag == u"Option") {
        return new COptionUI;
    }
    if (tag == u"CheckBox") {
        return new CCheckBoxUI;
    }
    if (tag == u"Edit") {
        return new CEditUI;
    }
    if (tag == u"GifAnim") {
        return new CGifAnimUI;
    }
    if (tag == u"Container") {
        return new CContainerUI;
    }
    if (tag == u"VerticalLayout") {
        return new CVerticalLayoutUI;
    }
    if (tag == u"HorizontalLayout") {
        return new CHorizontalLayoutUI;
    }
    return nullptr;
}

CControlUI* CDialogBuilder::Create(const QString& layoutName, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
    auto data = SkinResources::ReadLayout(layoutName);
    if (!data) {
        error_ = QStringLiteral("layout %1 not found in %2").arg(layoutName, SkinResources::Root());
        return nullptr;
    }
    CControlUI* root = CreateFromXml(*data, callback, manager, parent);
    if (root == nullptr) {
        error_ = layoutName + QStringLiteral(": ") + error_;
    }
    return root;
}

// The manager must not be null; CreateFromXml checks it before the call. Attributes with other
// names are skipped.
void CDialogBuilder::ApplyWindowAttributes(const XmlNode& window, CPaintManagerUI* manager) {
    for (const auto& [name, value] : window.attributes) {
        if (name == u"size") {
            manager->SetInitSize(ParseSize(value));
        } else if (name == u"mininfo") {
            manager->SetMinInfo(ParseSize(value));
        } else if (name == u"maxinfo") {
            manager->SetMaxInfo(ParseSize(value));
        } else if (name == u"caption") {
            manager->SetCaptionRect(ParseMargins(value));
        } else if (name == u"sizebox") {
            manager->SetSizeBox(ParseMargins(value));
        } else if (name == u"bktrans") {
            manager->SetTransparent(ParseBool(value));
        }
    }
}

CControlUI* CDialogBuilder::CreateFromXml(const QByteArray& xml, IDialogBuilderCallback* callback,
                                          CPaintManagerUI* manager, CControlUI* parent) {
    // The builder can be used again, so a reason left by an earlier build must not survive into
    // this one.
    error_.clear();
    XmlResult parsed = ParseXml(xml);
    if (!parsed.root) {
        error_ = parsed.error;
        return nullptr;
    }
    const XmlNode& top = *parsed.root;
    if (manager != nullptr) {
        // The images decode on a worker while the controls are made.
        QStringList images;
        AddImageNames(top, images);
        SkinResources::Prefetch(images, manager->GetDpiStep());
    }
    // A fragment registers nothing itself, but Build still applies the defaults the manager
    // already holds.
    if (top.tag != u"Window") {
        // A fragment: the element itself is the control.
        return Build(top, callback, manager, parent);
    }
    // The root is only noted here and built after the loop, so <Font> and <Default> entries
    // written below it count too. The first element that is none of the known entries becomes the
    // root; later ones are ignored. The pointer refers into parsed and is valid only while that
    // lives.
    const XmlNode* rootNode = nullptr;
    for (const XmlNode& child : top.children) {
        if (child.tag == u"Font") {
            if (manager == nullptr) {
                continue;
            }
            FontSpec spec;
            spec.face = child.Attribute(QStringLiteral("name")).value_or(QString());
            // A missing size counts as 12 and a missing id as 0, so fonts without an id are all
            // added under 0.
            spec.size =
                ParseInt(child.Attribute(QStringLiteral("size")).value_or(QStringLiteral("12")));
            spec.bold = ParseBool(child.Attribute(QStringLiteral("bold")).value_or(QString()));
            spec.underline =
                ParseBool(child.Attribute(QStringLiteral("underline")).value_or(QString()));
            spec.italic = ParseBool(child.Attribute(QStringLiteral("italic")).value_or(QString()));
            int id = ParseInt(child.Attribute(QStringLiteral("id")).value_or(QStringLiteral("0")));
            bool isDefault =
                ParseBool(child.Attribute(QStringLiteral("default")).value_or(QString()));
            manager->AddFont(id, spec, isDefault);
        } else if (child.tag == u"Default") {
            if (manager != nullptr) {
                manager->AddDefaultAttributeList(
                    child.Attribute(QStringLiteral("name")).value_or(QString()),
                    child.Attribute(QStringLiteral("value")).value_or(QString()));
            }
        } else if (child.tag == u"Image") {
            // Images are found by name when drawn; nothing to preload.
        } else if (rootNode == nullptr) {
            rootNode = &child;
        }
    }
    if (rootNode == nullptr) {
        error_ = QStringLiteral("no control in <Window>");
        return nullptr;
    }
    // Applied only once a root is known, so a layout without a control leaves the window's
    // attributes alone.
    if (manager != nullptr) {
        ApplyWindowAttributes(top, manager);
    }
    return Build(*rootNode, callback, manager, parent);
}

CControlUI* CDialogBuilder::Build(const XmlNode& node, IDialogBuilderCallback* callback,
                                  CPaintManagerUI* manager, CControlUI* parent) {
    // Built-in tags come first, so the callback can add tags but cannot replace a known one.
    CControlUI* control = CreateBuiltIn(node.tag);
    if (control == nullptr && callback != nullptr) {
        control = callback->CreateControl(node.tag);
    }
    if (control == nullptr) {
        error_ = QStringLiteral("line %1: unknown control <%2>").arg(node.line).arg(node.tag);
        return nullptr;
    }
    auto* container = dynamic_cast<CContainerUI*>(parent);
    // A container takes the child through Add so that it joins the layout. Any other parent only
    // becomes its Qt parent, and without a parent the manager's window takes that place.
    if (container != nullptr) {
        container->Add(control);
    } else if (parent != nullptr) {
        control->setParent(parent);
    } else if (manager != nullptr && manager->GetPaintWindow() != nullptr) {
        control->setParent(manager->GetPaintWindow());
    }
    // Must precede the attributes, whose setters reach the manager for layout requests.
    control->SetManager(manager, parent, false);
    if (manager != nullptr) {
        // Defaults are looked up by the tag as written and applied before the element's own
        // attributes, which then override them: a default width of 80 followed by width="120" ends
        // at 120.
        const QString defaults = manager->GetDefaultAttributeList(node.tag);
        if (!defaults.isEmpty()) {
            control->ApplyAttributeList(defaults);
        }
    }
    for (const auto& [name, value] : node.attributes) {
        control->SetAttribute(name, value);
    }
    if (!node.children.empty()) {
        if (dynamic_cast<CContainerUI*>(control) == nullptr) {
            error_ = QStringLiteral("line %1: <%2> holds no children").arg(node.line).arg(node.tag);
            // The control already has its parent at this point; destroying a QWidget also detaches
            // it from its Qt parent.
            delete control;
            return nullptr;
        }
        for (const XmlNode& child : node.children) {
            // The failed child has cleaned up after itself and set error_. Each level deletes its
            // own control on the way out and leaves that reason untouched, so the caller sees the
            // innermost one.
            if (Build(child, callback, manager, control) == nullptr) {
                delete control;
                return nullptr;
            }
        }
    }
    return control;
}

}  // namespace bd::skin
