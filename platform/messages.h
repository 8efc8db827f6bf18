#pragma once

#include <cstdint>
#include <string>

// Every message the program raises, in German, as the user reads it in the
// error box (which adds the closing period, see ReportText). Code that
// raises an error takes its text from here, so the program's wording lives
// in one place.
namespace msg {

// Arithmetic and memory.
inline constexpr const char* kDivisionByZero = "Fließkommadivision durch Null";
inline constexpr const char* kInvalidOperation = "Fehler bei Fließkommaoperation";
inline constexpr const char* kOverflow = "Überlauf bei Fließkommaoperation";
inline constexpr const char* kOutOfMemory = "Speicher reicht nicht aus";

// Texts of number fields that are no numbers, with the field's whole text.
inline std::string InvalidInteger(const std::string& fieldText) {
    return "'" + fieldText + "' ist kein gültiger Integerwert";
}
inline std::string InvalidFloat(const std::string& fieldText) {
    return "'" + fieldText + "' ist kein gültiger Fließkommawert";
}

// Settings that parse but cannot be used.
inline constexpr const char* kNegativeExperiments =
    "Die Anzahl der Experimente darf nicht negativ sein";
inline constexpr const char* kClassWidthNotPositive = "Die Klassenbreite muss größer als Null sein";
inline std::string TooManyClasses(int64_t limit) {
    return "Die Klassenbreite ist zu klein: mehr als " + std::to_string(limit) + " Klassen";
}

// Printing.
inline constexpr const char* kNoDefaultPrinter = "Zur Zeit ist kein Standard-Drucker gewählt";
inline constexpr const char* kPrinterInvalid = "Ausgewählter Drucker ist ungültig";
inline constexpr const char* kPrintingInProgress = "Das Drucken ist im Gang";

// Saving the picture.
inline std::string FileNotCreated(const std::string& path) {
    return "Datei " + path + " kann nicht erstellt werden";
}
inline constexpr const char* kStreamWriteError = "Stream-Write-Fehler";
inline constexpr const char* kPictureTooLargeForBmp = "Das Bild ist zu groß für eine BMP-Datei";

// The font the plot's texts are drawn in, where it is a file of the system.
inline std::string FontFileNotRead(const std::string& path) {
    return "Die Schriftdatei " + path + " kann nicht gelesen werden";
}

// A fault of the program or its libraries rather than of the user's input,
// with the library's own (English) description where there is one.
inline constexpr const char* kUnexpectedError = "Unerwarteter Programmfehler";
inline std::string UnexpectedError(const std::string& description) {
    return std::string(kUnexpectedError) + ": " + description;
}

}  // namespace msg
