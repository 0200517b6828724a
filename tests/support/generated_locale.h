#pragma once

// A locale made for a test, so that no test needs a locale the machine may lack: only its date
// form (D_FMT) and its decimal point are given; localedef compiles it into a folder of its own,
// and LOCPATH and LC_ALL choose it for the process until the object goes.

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::test {

class TGeneratedLocale {
public:
  // Name is a plain locale name ("de_DE"); DateForm and DecimalPoint ASCII.
  TGeneratedLocale(const std::string& Name, std::string_view DateForm,
                   std::string_view DecimalPoint) {
    const std::filesystem::path Source = FFolder.Path() / "source";
    std::ofstream(Source) << "LC_TIME\n"
                          << "abday \"\";\"\";\"\";\"\";\"\";\"\";\"\"\n"
                          << "day \"\";\"\";\"\";\"\";\"\";\"\";\"\"\n"
                          << "abmon \"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\n"
                          << "mon \"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\n"
                          << "am_pm \"\";\"\"\n"
                          << "d_t_fmt \"\"\n"
                          << "d_fmt \"" << Symbols(DateForm) << "\"\n"
                          << "t_fmt \"\"\n"
                          << "END LC_TIME\n"
                          << "LC_NUMERIC\n"
                          << "decimal_point \"" << Symbols(DecimalPoint) << "\"\n"
                          << "thousands_sep \"\"\n"
                          << "grouping -1\n"
                          << "END LC_NUMERIC\n";
    // A character map of its own too, since a machine without the locales package has none.
    const std::filesystem::path CharacterMap = FFolder.Path() / "ascii.charmap";
    std::ofstream Map(CharacterMap);
    Map << "<code_set_name> ANSI_X3.4-1968\n<comment_char> %\n<escape_char> /\nCHARMAP\n";
    for (int Byte = 0; Byte < 0x80; ++Byte) {
      char Line[24];
      std::snprintf(Line, sizeof Line, "<U%04X> /x%02x\n", Byte, Byte);
      Map << Line;
    }
    Map << "END CHARMAP\n";
    Map.close();
    // The other categories are missing on purpose: -c writes the locale all the same.
    const std::string Command = "localedef -c -f '" + CharacterMap.string() + "' -i '" +
                                Source.string() + "' '" + (FFolder.Path() / Name).string() +
                                "' >/dev/null 2>&1";
    [[maybe_unused]] int Status = std::system(Command.c_str());
    if (!std::filesystem::exists(FFolder.Path() / Name / "LC_TIME"))
      return;
    FKeptLocPath = Kept("LOCPATH");
    FKeptLcAll = Kept("LC_ALL");
    ::setenv("LOCPATH", FFolder.Path().c_str(), 1);
    ::setenv("LC_ALL", Name.c_str(), 1);
    FChosen = true;
  }
  ~TGeneratedLocale() {
    if (FChosen) {
      Restore("LOCPATH", FKeptLocPath);
      Restore("LC_ALL", FKeptLcAll);
    }
  }
  TGeneratedLocale(const TGeneratedLocale&) = delete;
  TGeneratedLocale& operator=(const TGeneratedLocale&) = delete;

  // False when the locale could not be made; the environment is then as it was.
  bool Chosen() const { return FChosen; }

private:
  // The text as the locale source writes characters: <U0025><U0064>...
  static std::string Symbols(std::string_view Text) {
    std::string Result;
    for (unsigned char C : Text) {
      char Symbol[8];
      std::snprintf(Symbol, sizeof Symbol, "<U%04X>", C);
      Result += Symbol;
    }
    return Result;
  }
  static std::optional<std::string> Kept(const char* Variable) {
    const char* Value = std::getenv(Variable);
    return Value ? std::optional<std::string>(Value) : std::nullopt;
  }
  static void Restore(const char* Variable, const std::optional<std::string>& Value) {
    if (Value)
      ::setenv(Variable, Value->c_str(), 1);
    else
      ::unsetenv(Variable);
  }

  TTempFolder FFolder{"velmora-locale"};
  std::optional<std::string> FKeptLocPath, FKeptLcAll;
  bool FChosen = false;
};

} // namespace velmora::test
