/*
 * Keeps the options' live values in two arrays indexed by table position, texts and flags, and
 * turns a key into that index by a linear search of CompilerOptionTable. Every write ends in
 * assignText or assignFlag, which call the change callback only when the stored value differs.
 * applyFlag adds choice-group clearing and the "cc" command on top of assignFlag. load and
 * restoreDefaults walk the table in order, and switchArguments builds the command line from the
 * values, passing each switch through ObsoleteCompilerSwitches.
 */
#include "compile/CompilerOptions.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

const CompilerOptionInfo& info(int index)
{
    // No bounds check: callers pass a position from 0 to Count-1, having first rejected indexOf's
    // -1.
    return CompilerOptionTable[static_cast<std::size_t>(index)];
}

QString sectionName()
{
    return QString::fromLatin1(CompilerOptionsSection);
}

// `commandSwitch` as the compiler takes it today; empty when it is dropped.
QLatin1StringView passedSwitch(QLatin1StringView commandSwitch)
{
    // Example: "-Og" gives "-Os" and "-OG" gives an empty view, so the caller drops it; a switch
    // not listed, such as "-Sd", comes back as it is.
    for (const CompilerSwitchTranslation& translation : ObsoleteCompilerSwitches) {
        if (commandSwitch == QLatin1StringView(translation.given))
            return QLatin1StringView(translation.passed);
    }
    return commandSwitch;
}

} // namespace

CompilerOptions::CompilerOptions(Toolchain toolchain)
    : m_toolchain(std::move(toolchain))
{
    restoreDefaults();
}

int CompilerOptions::indexOf(QAnyStringView key)
{
    // The key must match the table's spelling exactly, case included; "C1" is not an option.
    for (int i = 0; i < Count; ++i) {
        if (QAnyStringView::equal(key, QLatin1StringView(info(i).key)))
            return i;
    }
    return -1;
}

QString CompilerOptions::text(QAnyStringView key) const
{
    const int index = indexOf(key);
    return index < 0 ? QString() : m_texts[static_cast<std::size_t>(index)];
}

void CompilerOptions::setText(QAnyStringView key, const QString& value)
{
    const int index = indexOf(key);
    // The kind check makes setText on a flag key, and setFlag on a text key, do nothing.
    if (index >= 0 && info(index).kind == OptionKind::Text)
        assignText(index, value);
}

bool CompilerOptions::flag(QAnyStringView key) const
{
    const int index = indexOf(key);
    return index >= 0 && m_flags[static_cast<std::size_t>(index)];
}

void CompilerOptions::setFlag(QAnyStringView key, bool value)
{
    const int index = indexOf(key);
    if (index >= 0 && info(index).kind != OptionKind::Text)
        applyFlag(index, value);
}

QString CompilerOptions::defaultText(QAnyStringView key) const
{
    const int index = indexOf(key);
    return index < 0 ? QString() : defaultTextAt(index);
}

QString CompilerOptions::defaultTextAt(int index) const
{
    switch (info(index).textDefault) {
    case TextDefault::Empty:
        return {};
    case TextDefault::IncludePath:
        return m_toolchain.defaultIncPath();
    case TextDefault::UnitPath:
        return m_toolchain.defaultUnitPath();
    case TextDefault::BinPath:
        return Paths::ShortPath(m_toolchain.binDir);
    }
    return {};
}

void CompilerOptions::restoreDefaults()
{
    for (int i = 0; i < Count; ++i) {
        if (info(i).kind == OptionKind::Text)
            assignText(i, defaultTextAt(i));
    }
    // Straight assignment: applyFlag would run this again for "cc".
    for (int i = 0; i < Count; ++i) {
        // assignFlag clears no other group member; this is sound because the table's defaults make
        // exactly one member true in each group (c10b, r4, r2).
        if (info(i).kind != OptionKind::Text)
            assignFlag(i, info(i).defaultValue);
    }
}

void CompilerOptions::load(const IniFile& settings)
{
    const QString section = sectionName();
    for (int i = 0; i < Count; ++i) {
        const CompilerOptionInfo& option = info(i);
        const QString key = option.keyName();
        if (option.kind == OptionKind::Text) {
            // A key that is missing reads as its default, but one present and empty stays empty.
            assignText(i, settings.readString(section, key, defaultTextAt(i)));
            continue;
        }
        const int fallback = option.defaultValue ? 1 : 0;
        // applyFlag, not assignFlag: if c8 and then c9 both read 1, c9 clears c8, so the last true
        // member wins. "cc" is last in the table, so a true "cc" overrides everything read before
        // it.
        applyFlag(i, settings.readInteger(section, key, fallback) != 0);
    }
}

bool CompilerOptions::save(IniFile& settings, QString* errorText) const
{
    const QString section = sectionName();
    for (int i = 0; i < Count; ++i) {
        const CompilerOptionInfo& option = info(i);
        const QString value = option.kind == OptionKind::Text
            ? m_texts[static_cast<std::size_t>(i)]
            : (m_flags[static_cast<std::size_t>(i)] ? QStringLiteral("1") : QStringLiteral("0"));
        // The keys before a failed write stay written.
        if (!settings.writeString(section, option.keyName(), value, errorText))
            return false;
    }
    return true;
}

QStringList CompilerOptions::switchArguments() const
{
    QStringList arguments;
    for (int i = 0; i < Count; ++i) {
        const CompilerOptionInfo& option = info(i);
        const QLatin1StringView commandSwitch(option.commandSwitch);
        // binpath and c10b have no switch and add nothing, whatever their value.
        if (commandSwitch.isEmpty())
            continue;
        const auto slot = static_cast<std::size_t>(i);
        if (option.kind == OptionKind::Text) {
            if (!m_texts[slot].isEmpty())
                arguments << commandSwitch + Paths::ShortPath(m_texts[slot]);
        } else if (m_flags[slot]) {
            if (const QLatin1StringView passed = passedSwitch(commandSwitch); !passed.isEmpty())
                arguments << QString(passed);
        }
    }
    for (const char* fixed : FixedCompilerSwitches) {
        if (const QLatin1StringView passed = passedSwitch(QLatin1StringView(fixed)); !passed.isEmpty())
            arguments << QString(passed);
    }
    return arguments;
}

void CompilerOptions::assignText(int index, const QString& value)
{
    QString& stored = m_texts[static_cast<std::size_t>(index)];
    // Comparing first keeps the callback silent when load or restoreDefaults writes the value
    // already held.
    if (stored == value)
        return;
    stored = value;
    if (m_changed)
        m_changed(info(index).keyName());
}

void CompilerOptions::assignFlag(int index, bool value)
{
    bool& stored = m_flags[static_cast<std::size_t>(index)];
    if (stored == value)
        return;
    stored = value;
    if (m_changed)
        m_changed(info(index).keyName());
}

void CompilerOptions::applyFlag(int index, bool value)
{
    const CompilerOptionInfo& option = info(index);
    // Only true is a command; false for "cc" falls through and stores false.
    if (value && QLatin1StringView(option.key) == QLatin1StringView(RestoreDefaultsKey)) {
        // Ticking the box is a command: it restores the defaults, which
        // clears the box again.
        restoreDefaults();
        return;
    }
    // The other members are cleared before this one is set, so the callback reports each cleared
    // member first.
    if (value && option.kind == OptionKind::Choice) {
        for (int i = 0; i < Count; ++i) {
            if (i != index && info(i).group == option.group)
                assignFlag(i, false);
        }
    }
    assignFlag(index, value);
}
