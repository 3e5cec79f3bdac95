// CIniFile: the updater's own INI document (Update.ini, Update/file.ini).
// A file is loaded whole, read and changed in memory, and written back whole
// in a canonical form, in the encoding it was found in: UTF-16 LE after an
// FF FE mark, or else the narrow encoding (UTF-8 here). Sections and keys are
// kept in maps ordered by UTF-16 code units and looked up with ASCII case
// folding; comments (";" or "#") are kept per section or per file.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bd::updater {

class CIniFile {
public:
    struct Section {
        std::map<std::u16string, std::u16string> keys;
        std::vector<std::u16string> comments;
    };
    using SectionMap = std::map<std::u16string, Section>;

    explicit CIniFile(std::string path);
    virtual ~CIniFile();
    CIniFile(const CIniFile&) = default;
    CIniFile& operator=(const CIniFile&) = default;

    // Adds the file's content to the document (it does not empty it first).
    // True when the document holds a section afterwards; false for a missing
    // file, or at a line that starts with an unprintable character (what came
    // before it stays).
    bool Load();
    // Writes the whole document; the file is replaced atomically.
    bool Save();

    std::u16string GetString(const std::u16string& section, const std::u16string& key,
                             const std::u16string& fallback) const;
    // The value's leading decimal number (0 when none), -1 when missing.
    int GetInt(const std::u16string& section, const std::u16string& key) const;
    // False, and nothing stored, for a key or value that a saved line could
    // not hold (see FitsOneLine): outside text such as a server's version
    // must not add lines to a settings file, nor end its next reading early.
    bool SetValue(const std::u16string& section, const std::u16string& key,
                  const std::u16string& value);
    bool SetInt(const std::u16string& section, const std::u16string& key, int value);
    void AddSection(const std::u16string& name);
    SectionMap::iterator FindSection(const std::u16string& name);
    SectionMap::const_iterator FindSection(const std::u16string& name) const;
    void AddFileComment(const std::u16string& text);
    // The encoding probe of Load: true when the file starts with FF FE. A
    // missing file is created empty when its folder exists.
    bool IsUnicodeFile();
    std::u16string CheckCase(std::u16string text) const;

    // Empties the document, for a fresh reading.
    void Clear();

    const std::string& path() const { return path_; }
    const SectionMap& sections() const { return sections_; }
    const std::vector<std::u16string>& fileComments() const { return fileComments_; }
    bool isUtf16() const { return utf16_; }
    // False when the last Load stopped at an unprintable line or could not
    // read the file: the document then lacks part of the file.
    bool loadedWhole() const { return loadedWhole_; }

private:
    std::u16string Serialise() const;
    void ParseLine(std::u16string line, std::u16string& currentSection);

    bool caseFolding_ = true;
    std::string path_;
    SectionMap sections_;
    std::vector<std::u16string> fileComments_;
    bool utf16_ = false;
    bool loadedWhole_ = false;
};

// The character test of Load, independent of the locale: C0 and C1 controls
// and DEL are not printable, every other code unit is.
bool IsPrintableLead(char16_t c);

// True when the line "key=value" reads back as one key line: no line feed in
// either, none of ";#[=" in the key, and no unprintable first character.
bool FitsOneLine(const std::u16string& key, const std::u16string& value);

}  // namespace bd::updater
