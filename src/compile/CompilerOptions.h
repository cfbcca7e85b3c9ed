// The compiler options: the one table that gives each option its settings
// key, kind, default, dialog control and compiler switch, and the live values
// that the options dialog edits and the compile command reads.
#pragma once

#include "compile/Toolchain.h"

#include <QAnyStringView>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class IniFile;

enum class OptionKind { Text, Flag, Choice };

// The exclusive groups: at most one member is true (none only after loading
// a settings file that sets none).
enum class ChoiceGroup { None, LinkingChoice, OptimisationLevel, CodePreference };

// Where a text option's default comes from.
enum class TextDefault { Empty, IncludePath, UnitPath, BinPath };

struct CompilerOptionInfo {
    const char* key; // key in section "ParamCompil"
    OptionKind kind;
    ChoiceGroup group; // ChoiceGroup::None unless kind is Choice
    bool defaultValue; // flags and choices
    TextDefault textDefault;
    const char* control; // objectName of the dialog's control
    // Text options: prefix of the path argument. Flags and choices: the
    // argument given when true. Empty: the option adds nothing.
    const char* commandSwitch;

    QString keyName() const { return QString::fromLatin1(key); }
};

inline constexpr const char* CompilerOptionsSection = "ParamCompil";

// In the order in which the options are read, written and, leaving out those
// without a switch, put on the compiler's command line.
inline constexpr std::array<CompilerOptionInfo, 32> CompilerOptionTable{{
    {"obpath", OptionKind::Text, ChoiceGroup::None, false, TextDefault::Empty, "Edobject", "-Fo"},
    {"libpath", OptionKind::Text, ChoiceGroup::None, false, TextDefault::Empty, "edlib", "-Fl"},
    {"incpath", OptionKind::Text, ChoiceGroup::None, false, TextDefault::IncludePath, "edinc", "-Fi"},
    {"unipath", OptionKind::Text, ChoiceGroup::None, false, TextDefault::UnitPath, "edunits", "-Fu"},
    {"binpath", OptionKind::Text, ChoiceGroup::None, false, TextDefault::BinPath, "Edbin", ""},
    {"c1", OptionKind::Flag, ChoiceGroup::None, true, TextDefault::Empty, "CheckBox1", "-Sd"},
    {"c2", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox2", "-Sc"},
    {"c3", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox3", "-Se"},
    {"c4", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox4", "-Sg"},
    {"c5", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox5", "-So"},
    {"c6", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox6", "-St"},
    {"c7", OptionKind::Flag, ChoiceGroup::None, true, TextDefault::Empty, "CheckBox7", "-Sh"},
    {"c8", OptionKind::Choice, ChoiceGroup::LinkingChoice, false, TextDefault::Empty, "CheckBox8", "-XS"},
    {"c9", OptionKind::Choice, ChoiceGroup::LinkingChoice, false, TextDefault::Empty, "CheckBox9", "-XD"},
    {"c10", OptionKind::Choice, ChoiceGroup::LinkingChoice, false, TextDefault::Empty, "CheckBox10", "-XX"},
    {"c10b", OptionKind::Choice, ChoiceGroup::LinkingChoice, true, TextDefault::Empty, "CheckBox10b", ""},
    {"c22", OptionKind::Flag, ChoiceGroup::None, true, TextDefault::Empty, "CheckBox22", "-Xs"},
    {"c11", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox11", "-Cr"},
    {"c12", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox12", "-Ct"},
    {"c13", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox13", "-Ci"},
    {"c14", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox14", "-Co"},
    {"r3", OptionKind::Choice, ChoiceGroup::OptimisationLevel, false, TextDefault::Empty, "RadioButton3", "-O1"},
    {"r4", OptionKind::Choice, ChoiceGroup::OptimisationLevel, true, TextDefault::Empty, "RadioButton4", "-O2"},
    {"r1", OptionKind::Choice, ChoiceGroup::CodePreference, false, TextDefault::Empty, "RadioButton1", "-OG"},
    {"r2", OptionKind::Choice, ChoiceGroup::CodePreference, true, TextDefault::Empty, "RadioButton2", "-Og"},
    {"c15", OptionKind::Flag, ChoiceGroup::None, true, TextDefault::Empty, "CheckBox15", "-vw"},
    {"c16", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox16", "-vn"},
    {"c17", OptionKind::Flag, ChoiceGroup::None, true, TextDefault::Empty, "CheckBox17", "-vh"},
    {"c18", OptionKind::Flag, ChoiceGroup::None, true, TextDefault::Empty, "CheckBox18", "-vi"},
    {"c19", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CheckBox19", "-vx"},
    {"c20", OptionKind::Flag, ChoiceGroup::None, true, TextDefault::Empty, "CheckBox20", "-n"},
    // The restore-defaults box: setting it true restores every default and
    // leaves it false, so it is never seen true.
    {"cc", OptionKind::Flag, ChoiceGroup::None, false, TextDefault::Empty, "CBdefaultparam", ""},
}};

// Always at the end of the compiler's command line.
inline constexpr std::array<const char*, 3> FixedCompilerSwitches{{"-Op1", "-l", "-Rintel"}};

// Switches of the tables above that the compiler of today (fpc 3.2) calls
// obsolete, warning about each on every compile before anything about the
// program, and what is passed instead: "-Os" for "-Og" (smaller code), and
// nothing where the old switch asked for what is now the default or has no
// replacement (faster code "-OG", a processor number "-Op1", "static" in
// objects "-St"). The options keep their keys, captions and stored values;
// only the command line changes.
struct CompilerSwitchTranslation {
    const char* given;  // as the options table has it
    const char* passed; // what the compiler gets; empty: nothing
};
inline constexpr std::array<CompilerSwitchTranslation, 4> ObsoleteCompilerSwitches{{
    {"-Og", "-Os"},
    {"-OG", ""},
    {"-Op1", ""},
    {"-St", ""},
}};

// The live options. Whoever builds the options dialog owns the one instance;
// the compile command reads it at the moment it runs, so unconfirmed edits
// count. Keys are those of the table, compared exactly; an unknown key reads
// as empty or false and is ignored on write.
class CompilerOptions {
public:
    static constexpr int Count = static_cast<int>(CompilerOptionTable.size());
    static constexpr const char* RestoreDefaultsKey = "cc";

    // Starts with every default (as after restoreDefaults()).
    explicit CompilerOptions(Toolchain toolchain);

    const Toolchain& toolchain() const { return m_toolchain; }
    // Later defaults come from `toolchain`; the current values stay.
    void setToolchain(Toolchain toolchain) { m_toolchain = std::move(toolchain); }

    // Position of `key` in CompilerOptionTable; -1 when it is not an option.
    static int indexOf(QAnyStringView key);

    QString text(QAnyStringView key) const;
    void setText(QAnyStringView key, const QString& value);
    bool flag(QAnyStringView key) const;
    // A choice member set true becomes its group's selection and clears the
    // other members; set false it clears only itself. Setting "cc" true runs
    // restoreDefaults(), which leaves it false.
    void setFlag(QAnyStringView key, bool value);

    // A text option's default, computed from the toolchain now.
    QString defaultText(QAnyStringView key) const;

    // Paths: obpath and libpath empty, the others their toolchain defaults;
    // every flag and choice its default, in table order; "cc" false.
    void restoreDefaults();

    // Reads every key of section "ParamCompil" in table order and applies
    // each at once: a text key present gives its value even when empty, a
    // missing one its default; a flag is read as an integer (decimal, "$" or
    // "0x" hexadecimal; non-zero is true; not a number, empty or missing:
    // default). In a choice group the last member read as true wins, and a
    // group whose members all read false ends with none. "cc" comes last:
    // true there restores every default.
    void load(const IniFile& settings);

    // Writes the 32 keys in table order, texts unchanged, flags "1" or "0".
    // Stops at the first write that fails and returns false with that
    // write's error text; the keys before it stay written.
    bool save(IniFile& settings, QString* errorText = nullptr) const;

    // The compiler's arguments after the source and the executable: the path
    // options that are not empty (switch then path), the switches of the
    // flags and choices that are true, then FixedCompilerSwitches, each
    // switch as ObsoleteCompilerSwitches translates it.
    QStringList switchArguments() const;

    // Called with the option's key each time a value actually changes.
    void setChangeCallback(std::function<void(const QString& key)> callback) { m_changed = std::move(callback); }

private:
    QString defaultTextAt(int index) const;
    void assignText(int index, const QString& value);
    void assignFlag(int index, bool value);
    void applyFlag(int index, bool value);

    Toolchain m_toolchain;
    std::array<QString, Count> m_texts;
    std::array<bool, Count> m_flags{};
    std::function<void(const QString& key)> m_changed;
};
