// What a list-like control (a list, a combo) tells about its choice: the item
// now chosen. Found with GetInterface("ListOwner"); the control raises
// "itemselect" when the choice changes.
#pragma once

namespace bd::skin {

class CControlUI;

class IListOwnerUI {
public:
    // The chosen item; null when nothing is chosen.
    virtual CControlUI* GetCurItem() const = 0;

protected:
    ~IListOwnerUI() = default;
};

inline constexpr const char* kListOwnerInterface = "ListOwner";

}  // namespace bd::skin
