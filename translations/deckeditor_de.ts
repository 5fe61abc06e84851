<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>EditorApplication</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>Error - Deck Editor</source>
        <translation>Fehler - Deck Editor</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>Deck project (*.zdp)</source>
        <translation>Deck-Projekt (*.zdp)</translation>
    </message>
    <message>
        <source>Deck file (*.deck)</source>
        <translation>Deck-Datei (*.deck)</translation>
    </message>
    <message>
        <source>All (*.gif *.png *.jpeg *.jpg *.bmp *.ico *.emf *.wmf)</source>
        <translation>Alle (*.gif *.png *.jpeg *.jpg *.bmp *.ico *.emf *.wmf)</translation>
    </message>
    <message>
        <source>CompuServe GIF Image (*.gif)</source>
        <translation>CompuServe-GIF-Bild (*.gif)</translation>
    </message>
    <message>
        <source>Portable Network Graphics (*.png)</source>
        <translation>Portable Network Graphics (*.png)</translation>
    </message>
    <message>
        <source>JPEG Image File (*.jpeg)</source>
        <translation>JPEG-Bilddatei (*.jpeg)</translation>
    </message>
    <message>
        <source>JPEG Image File (*.jpg)</source>
        <translation>JPEG-Bilddatei (*.jpg)</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>Icons (*.ico)</source>
        <translation>Symbole (*.ico)</translation>
    </message>
    <message>
        <source>Enhanced Metafiles (*.emf)</source>
        <translation>Erweiterte Metadateien (*.emf)</translation>
    </message>
    <message>
        <source>Metafiles (*.wmf)</source>
        <translation>Metadateien (*.wmf)</translation>
    </message>
    <message>
        <source>Import picture</source>
        <translation>Bild importieren</translation>
    </message>
    <message>
        <source>Import card theme</source>
        <translation>Kartenthema importieren</translation>
    </message>
    <message>
        <source>Card themes (*.svgz *.svg index.desktop config.txt)</source>
        <translation>Kartenthemen (*.svgz *.svg index.desktop config.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>TAboutWin</name>
    <message>
        <source>About - Zel Solitaire</source>
        <translation>Über - Zel Solitaire</translation>
    </message>
    <message>
        <source>Part of Zel Solitaire by ZelSoftware.</source>
        <translation>Teil von Zel Solitaire von ZelSoftware.</translation>
    </message>
    <message>
        <source>Zel Solitaire and its Deck Editor are free.
If you enjoy making decks with it, you can thank the maker
with a present from the wish list:</source>
        <translation>Zel Solitaire und sein Deck Editor sind kostenlos.
Wenn Ihnen das Erstellen von Decks damit Freude macht, können Sie
dem Macher mit einem Geschenk vom Wunschzettel danken:</translation>
    </message>
    <message>
        <source>Deck Editor v%1.%2</source>
        <translation>Deck Editor v%1.%2</translation>
    </message>
</context>
<context>
    <name>TMainWin</name>
    <message>
        <source>Back side</source>
        <translation>Rückseite</translation>
    </message>
    <message>
        <source>Placeholder 1</source>
        <translation>Platzhalter 1</translation>
    </message>
    <message>
        <source>Placeholder 2</source>
        <translation>Platzhalter 2</translation>
    </message>
    <message>
        <source>Placeholder 3</source>
        <translation>Platzhalter 3</translation>
    </message>
    <message>
        <source>Placeholder 4</source>
        <translation>Platzhalter 4</translation>
    </message>
    <message>
        <source>Ace of Clubs</source>
        <translation>Kreuz-Ass</translation>
    </message>
    <message>
        <source>Two of Clubs</source>
        <translation>Kreuz-Zwei</translation>
    </message>
    <message>
        <source>Three of Clubs</source>
        <translation>Kreuz-Drei</translation>
    </message>
    <message>
        <source>Four of Clubs</source>
        <translation>Kreuz-Vier</translation>
    </message>
    <message>
        <source>Five of Clubs</source>
        <translation>Kreuz-Fünf</translation>
    </message>
    <message>
        <source>Six of Clubs</source>
        <translation>Kreuz-Sechs</translation>
    </message>
    <message>
        <source>Seven of Clubs</source>
        <translation>Kreuz-Sieben</translation>
    </message>
    <message>
        <source>Eight of Clubs</source>
        <translation>Kreuz-Acht</translation>
    </message>
    <message>
        <source>Nine of Clubs</source>
        <translation>Kreuz-Neun</translation>
    </message>
    <message>
        <source>Ten of Clubs</source>
        <translation>Kreuz-Zehn</translation>
    </message>
    <message>
        <source>Jack of Clubs</source>
        <translation>Kreuz-Bube</translation>
    </message>
    <message>
        <source>Queen of Clubs</source>
        <translation>Kreuz-Dame</translation>
    </message>
    <message>
        <source>King of Clubs</source>
        <translation>Kreuz-König</translation>
    </message>
    <message>
        <source>Ace of Diamonds</source>
        <translation>Karo-Ass</translation>
    </message>
    <message>
        <source>Two of Diamonds</source>
        <translation>Karo-Zwei</translation>
    </message>
    <message>
        <source>Three of Diamonds</source>
        <translation>Karo-Drei</translation>
    </message>
    <message>
        <source>Four of Diamonds</source>
        <translation>Karo-Vier</translation>
    </message>
    <message>
        <source>Five of Diamonds</source>
        <translation>Karo-Fünf</translation>
    </message>
    <message>
        <source>Six of Diamonds</source>
        <translation>Karo-Sechs</translation>
    </message>
    <message>
        <source>Seven of Diamonds</source>
        <translation>Karo-Sieben</translation>
    </message>
    <message>
        <source>Eight of Diamonds</source>
        <translation>Karo-Acht</translation>
    </message>
    <message>
        <source>Nine of Diamonds</source>
        <translation>Karo-Neun</translation>
    </message>
    <message>
        <source>Ten of Diamonds</source>
        <translation>Karo-Zehn</translation>
    </message>
    <message>
        <source>Jack of Diamonds</source>
        <translation>Karo-Bube</translation>
    </message>
    <message>
        <source>Queen of Diamonds</source>
        <translation>Karo-Dame</translation>
    </message>
    <message>
        <source>King of Diamonds</source>
        <translation>Karo-König</translation>
    </message>
    <message>
        <source>Ace of Hearts</source>
        <translation>Herz-Ass</translation>
    </message>
    <message>
        <source>Two of Hearts</source>
        <translation>Herz-Zwei</translation>
    </message>
    <message>
        <source>Three of Hearts</source>
        <translation>Herz-Drei</translation>
    </message>
    <message>
        <source>Four of Hearts</source>
        <translation>Herz-Vier</translation>
    </message>
    <message>
        <source>Five of Hearts</source>
        <translation>Herz-Fünf</translation>
    </message>
    <message>
        <source>Six of Hearts</source>
        <translation>Herz-Sechs</translation>
    </message>
    <message>
        <source>Seven of Hearts</source>
        <translation>Herz-Sieben</translation>
    </message>
    <message>
        <source>Eight of Hearts</source>
        <translation>Herz-Acht</translation>
    </message>
    <message>
        <source>Nine of Hearts</source>
        <translation>Herz-Neun</translation>
    </message>
    <message>
        <source>Ten of Hearts</source>
        <translation>Herz-Zehn</translation>
    </message>
    <message>
        <source>Jack of Hearts</source>
        <translation>Herz-Bube</translation>
    </message>
    <message>
        <source>Queen of Hearts</source>
        <translation>Herz-Dame</translation>
    </message>
    <message>
        <source>King of Hearts</source>
        <translation>Herz-König</translation>
    </message>
    <message>
        <source>Ace of Spades</source>
        <translation>Pik-Ass</translation>
    </message>
    <message>
        <source>Two of Spades</source>
        <translation>Pik-Zwei</translation>
    </message>
    <message>
        <source>Three of Spades</source>
        <translation>Pik-Drei</translation>
    </message>
    <message>
        <source>Four of Spades</source>
        <translation>Pik-Vier</translation>
    </message>
    <message>
        <source>Five of Spades</source>
        <translation>Pik-Fünf</translation>
    </message>
    <message>
        <source>Six of Spades</source>
        <translation>Pik-Sechs</translation>
    </message>
    <message>
        <source>Seven of Spades</source>
        <translation>Pik-Sieben</translation>
    </message>
    <message>
        <source>Eight of Spades</source>
        <translation>Pik-Acht</translation>
    </message>
    <message>
        <source>Nine of Spades</source>
        <translation>Pik-Neun</translation>
    </message>
    <message>
        <source>Ten of Spades</source>
        <translation>Pik-Zehn</translation>
    </message>
    <message>
        <source>Jack of Spades</source>
        <translation>Pik-Bube</translation>
    </message>
    <message>
        <source>Queen of Spades</source>
        <translation>Pik-Dame</translation>
    </message>
    <message>
        <source>King of Spades</source>
        <translation>Pik-König</translation>
    </message>
    <message>
        <source>Click to resize the crop rectangle...</source>
        <translation>Klicken, um die Größe des Zuschnitts zu ändern...</translation>
    </message>
    <message>
        <source>Click to move the crop rectangle...</source>
        <translation>Klicken, um den Zuschnitt zu verschieben...</translation>
    </message>
    <message>
        <source>Generating the cards...</source>
        <translation>Die Karten werden erzeugt...</translation>
    </message>
    <message>
        <source>Creating the deck file...</source>
        <translation>Die Deck-Datei wird geschrieben...</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Zel Solitaire - Deck Editor</source>
        <translation>Zel Solitaire - Deck Editor</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Reopen</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Import card theme...</source>
        <translation>Karten&amp;thema importieren...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Card</source>
        <translation>&amp;Karte</translation>
    </message>
    <message>
        <source>&amp;Load image...</source>
        <translation>Bild &amp;laden...</translation>
    </message>
    <message>
        <source>Cl&amp;ear image</source>
        <translation>Bild &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Crop</source>
        <translation>&amp;Zuschneiden</translation>
    </message>
    <message>
        <source>&amp;Deck</source>
        <translation>&amp;Deck</translation>
    </message>
    <message>
        <source>&amp;Make...</source>
        <translation>&amp;Erstellen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>&amp;Homepage...</source>
        <translation>&amp;Homepage...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Import image</source>
        <translation>Bild importieren</translation>
    </message>
    <message>
        <source>Crop image</source>
        <translation>Bild zuschneiden</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Warning - Deck Editor</source>
        <translation>Warnung - Deck Editor</translation>
    </message>
    <message>
        <source>The current changes will be lost!

Would you like to save them?</source>
        <translation>Die aktuellen Änderungen gehen verloren!

Möchten Sie sie speichern?</translation>
    </message>
    <message>
        <source>Loading %1...</source>
        <translation>%1 wird geladen...</translation>
    </message>
    <message>
        <source>Error - Deck Editor</source>
        <translation>Fehler - Deck Editor</translation>
    </message>
    <message>
        <source>The project could not be saved to
%1

The previous file, if any, is unchanged.</source>
        <translation>Das Projekt konnte nicht gespeichert werden unter
%1

Eine vorhandene Datei ist unverändert.</translation>
    </message>
    <message>
        <source>These pictures could not be read; their cards were left as they were:

</source>
        <translation>Diese Bilder konnten nicht gelesen werden; ihre Karten blieben, wie sie waren:

</translation>
    </message>
    <message>
        <source>%1 of the %2 pictures %3 left out: the cards from %4 to %5 take only %6.</source>
        <translation>%1 der %2 Bilder %3 ausgelassen: die Karten von %4 bis %5 nehmen nur %6 auf.</translation>
    </message>
    <message>
        <source>was</source>
        <translation>wurde</translation>
    </message>
    <message>
        <source>were</source>
        <translation>wurden</translation>
    </message>
    <message>
        <source>Deck Editor - Zel Solitaire</source>
        <translation>Deck Editor - Zel Solitaire</translation>
    </message>
    <message>
        <source>The deck file could not be written:
%1

The previous file, if any, is unchanged.</source>
        <translation>Die Deck-Datei konnte nicht geschrieben werden:
%1

Eine vorhandene Datei ist unverändert.</translation>
    </message>
    <message>
        <source>These pictures could not be read or hold no image; their cards were left as they were:

</source>
        <translation>Diese Bilder konnten nicht gelesen werden oder enthalten kein Bild; ihre Karten blieben, wie sie waren:

</translation>
    </message>
    <message>
        <source>Importing %1...</source>
        <translation>%1 wird importiert...</translation>
    </message>
    <message>
        <source>The card theme could not be imported; the project is unchanged.

</source>
        <translation>Das Kartenthema konnte nicht importiert werden; das Projekt ist unverändert.

</translation>
    </message>
</context>
</TS>