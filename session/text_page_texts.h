#pragma once

#include <array>
#include <cstdint>

// The texts of the two text pages, the same for every face of the program.

// "Urheber": one line, centred, in a font that grows with the page's width.
inline constexpr const char* kAuthorLine = "Q.Z";

// The author line's font size in points: 0.2 points per pixel of the page's
// width, rounded with halves to even, and at least 1 point, since a page
// narrower than 3 pixels would otherwise ask for a font of 0 points.
int32_t AuthorPagePoints(int32_t pageWidth);

// "Help": these lines, left-justified, in 12 points.
inline constexpr int32_t kHelpPagePoints = 12;
inline constexpr std::array<const char*, 17> kHelpLines = {
    "Herzlichen Glückwunsch Sie sich im Besitz eines Programms von Q.Z.",
    "",
    "Sie werden sich nun fragen: Was kann es?",
    "",
    "Ich sage es Ihnen:",
    "",
    "Es werden anhand von Zufallszahlen, die einem Würfeltest gleichkommen",
    "Auswertemöglichkeiten der Statistik angewand.",
    "Es wird entsprechend der \"Anzahl der Würfe\"=N eine Zufallszahl ermittelt,",
    "deren Wert zwischen 1 und 6 liegt. Es wird nun gezählt wie oft die \"1\" , die \"2\" usw",
    "vorkommen. Die dabei entstehenden Summen H[k] |k=1(1)6 werden mit der Theorie",
    "verglichen. Dies geschied durch T=Summe((H[k]- N*1/6)^2/(N*1/6)) |k=1(1)6",
    "Dieses Experiment wird entsprechend der \"Anzahl der Experimente\" wiederholt.",
    "Noch soviel, die Urliste ist die Liste aller \"T-Werte\". ",
    "",
    "Die theoretischen Hintergründe für dieses Programm bitte ich sich",
    "aus der Vorlesung oder selbst zuerarbeiten. ",
};
