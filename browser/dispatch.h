// The automation object with the seven fixed callback names. Start-up creates
// it and exit deletes it; nothing hands it to a script, so it is a plain
// name-and-id table whose "CB_Close" ends the main dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CImpIDispatch {
public:
    using Result = long;
    static constexpr Result kOk = 0;
    static constexpr Result kNotImplemented = static_cast<Result>(0x80004001);
    static constexpr Result kNoInterface = static_cast<Result>(0x80004002);
    static constexpr Result kUnknownName = static_cast<Result>(0x80020006);
    static constexpr long kUnknownId = -1;
    // Invoke flags.
    static constexpr unsigned kMethod = 1;
    static constexpr unsigned kPropertyGet = 2;
    enum class Interface { Unknown, Dispatch, Other };

    // `endMainDialog` ends the main dialog's modal run with the given result.
    explicit CImpIDispatch(std::function<void(int)> endMainDialog = {});

    Result QueryInterface(Interface id, CImpIDispatch** object);
    unsigned long AddRef() { return ++references_; }
    // Never deletes: the owner does.
    unsigned long Release() { return --references_; }
    Result GetTypeInfoCount() const { return kNotImplemented; }
    Result GetTypeInfo() const { return kNotImplemented; }
    // Looks up only the first name, exactly; -1 and kUnknownName when unknown.
    Result GetIDsOfNames(const std::vector<std::wstring>& names, std::vector<long>& ids) const;
    // A true answer goes to `result` when one is given.
    Result Invoke(long dispatchId, unsigned flags, std::optional<bool>* result);

private:
    std::function<void(int)> endMainDialog_;
    unsigned long references_ = 0;
};
