<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>PlayHelper</name>
    <message>
        <source>Hint: pair the %1 with the %2</source>
        <translation>Hinweis: %1 mit %2 paaren</translation>
    </message>
    <message>
        <source>Hint: remove the %1</source>
        <translation>Hinweis: %1 ablegen</translation>
    </message>
    <message>
        <source>Hint: turn the stock</source>
        <translation>Hinweis: den Talon aufdecken</translation>
    </message>
    <message>
        <source>Hint: turn the waste back</source>
        <translation>Hinweis: den Abwurfstapel zurückdrehen</translation>
    </message>
    <message>
        <source>Hint: deal a row</source>
        <translation>Hinweis: eine Reihe austeilen</translation>
    </message>
    <message>
        <source>Hint: close up the layout</source>
        <translation>Hinweis: die Auslage aufrücken</translation>
    </message>
    <message>
        <source>Winnable</source>
        <translation>Gewinnbar</translation>
    </message>
    <message>
        <source>No longer winnable</source>
        <translation>Nicht mehr gewinnbar</translation>
    </message>
    <message>
        <source>Cannot be won</source>
        <translation>Nicht zu gewinnen</translation>
    </message>
    <message>
        <source>No move is possible.</source>
        <translation>Kein Zug ist möglich.</translation>
    </message>
    <message>
        <source>Hint: %1</source>
        <translation>Hinweis: %1</translation>
    </message>
</context>
<context>
    <name>SafeApplication</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>Error - Zel Solitaire</source>
        <translation>Fehler - Zel Solitaire</translation>
    </message>
</context>
<context>
    <name>TAboutWin</name>
    <message>
        <source>About - Zel Solitaire</source>
        <translation>Über - Zel Solitaire</translation>
    </message>
    <message>
        <source>Zel Solitaire v%d.%d
Copyright © the Zel Solitaire developers</source>
        <translation>Zel Solitaire v%d.%d
Copyright © die Entwickler von Zel Solitaire</translation>
    </message>
    <message>
        <source>If you like this game and want to show your support, you can order me something from my Zel Store Wishlist clicking here:</source>
        <translation>Wenn Ihnen dieses Spiel gefällt und Sie es unterstützen möchten, können Sie mir etwas von meinem Zel-Store-Wunschzettel bestellen, indem Sie hier klicken:</translation>
    </message>
    <message>
        <source>Zel' Wish-List</source>
        <translation>Zels Wunschzettel</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Danksagung</translation>
    </message>
    <message>
        <source>The Fernhollow deck contains pictures by the Zel Solitaire developers, used with the permission of the author.

You can find his complete artwork at</source>
        <translation>Das Fernhollow-Deck enthält Bilder der Entwickler von Zel Solitaire, verwendet mit Erlaubnis des Autors.

Sein gesamtes Werk finden Sie bei</translation>
    </message>
    <message>
        <source>Fernhollow Graphics</source>
        <translation>Fernhollow Graphics</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TChooseDeckWin</name>
    <message>
        <source>Choose a deck - Zel Solitaire</source>
        <translation>Deck auswählen - Zel Solitaire</translation>
    </message>
    <message>
        <source>No card themes were found. The desktops' themes come with the Debian packages gnome-cards-data and kdegames-card-data-kf5; PySolFC cardsets are taken from %1.</source>
        <translation>Es wurden keine Kartenthemen gefunden. Die Themen der Desktops kommen mit den Debian-Paketen gnome-cards-data und kdegames-card-data-kf5; PySolFC-Kartensätze werden aus %1 genommen.</translation>
    </message>
    <message>
        <source>This theme cannot be used:

%1</source>
        <translation>Dieses Thema kann nicht verwendet werden:

%1</translation>
    </message>
    <message>
        <source>Warning - Zel Solitaire</source>
        <translation>Warnung - Zel Solitaire</translation>
    </message>
    <message>
        <source>The deck of %1 could not be made:

%2</source>
        <translation>Das Deck von %1 konnte nicht erstellt werden:

%2</translation>
    </message>
</context>
<context>
    <name>TKeysWin</name>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>A hint: the move is framed and said</source>
        <translation>Ein Hinweis: der Zug wird umrahmt und angesagt</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>Links, Rechts</translation>
    </message>
    <message>
        <source>Previous or next pile</source>
        <translation>Vorheriger oder nächster Stapel</translation>
    </message>
    <message>
        <source>Up, Down</source>
        <translation>Hoch, Runter</translation>
    </message>
    <message>
        <source>Choose how many cards to pick up; then the pile above or below</source>
        <translation>Wählen, wie viele Karten aufgenommen werden; dann der Stapel darüber oder darunter</translation>
    </message>
    <message>
        <source>Ctrl+Left, Ctrl+Right</source>
        <translation>Strg+Links, Strg+Rechts</translation>
    </message>
    <message>
        <source>Previous or next pile of the same kind</source>
        <translation>Vorheriger oder nächster Stapel derselben Art</translation>
    </message>
    <message>
        <source>Space, Return</source>
        <translation>Leertaste, Eingabe</translation>
    </message>
    <message>
        <source>Pick up the cards, or put them down on the pile; in Monte Carlo and Pyramid, choose the card</source>
        <translation>Karten aufnehmen oder auf den Stapel ablegen; in Monte Carlo und Pyramid die Karte wählen</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Put the cards back, drop the chosen card</source>
        <translation>Karten zurücklegen, gewählte Karte abwählen</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>The stock: turn, deal or close up</source>
        <translation>Der Talon: umdrehen, geben oder aufrücken</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>The card to a foundation</source>
        <translation>Die Karte auf eine Ablage</translation>
    </message>
    <message>
        <source>Ctrl+Z, Ctrl+Y</source>
        <translation>Strg+Z, Strg+Y</translation>
    </message>
    <message>
        <source>Undo, redo</source>
        <translation>Rückgängig, wiederholen</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>New deal</source>
        <translation>Neue Partie</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>The rules of this game</source>
        <translation>Die Regeln dieses Spiels</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>The menus</source>
        <translation>Die Menüs</translation>
    </message>
    <message>
        <source>Keyboard - Zel Solitaire</source>
        <translation>Tastatur - Zel Solitaire</translation>
    </message>
    <message>
        <source>&amp;Keys of the card table:</source>
        <translation>&amp;Tasten des Kartentischs:</translation>
    </message>
    <message>
        <source>Keys of the card table</source>
        <translation>Tasten des Kartentischs</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Does</source>
        <translation>Wirkung</translation>
    </message>
</context>
<context>
    <name>TLevelWin</name>
    <message>
        <source>Spider - Zel Solitaire</source>
        <translation>Spider - Zel Solitaire</translation>
    </message>
    <message>
        <source>Diplomat - Zel Solitaire</source>
        <translation>Diplomat - Zel Solitaire</translation>
    </message>
    <message>
        <source>Thinking is tiring (1 suit)</source>
        <translation>Denken ermüdet (1 Farbe)</translation>
    </message>
    <message>
        <source>Got plenty of time to waste (2 suits)</source>
        <translation>Viel Zeit zu verschwenden (2 Farben)</translation>
    </message>
    <message>
        <source>Mission Impossible (4 suits)</source>
        <translation>Mission Impossible (4 Farben)</translation>
    </message>
    <message>
        <source>Normal (any card can move to an empty cell)</source>
        <translation>Normal (jede Karte darf auf ein leeres Feld)</translation>
    </message>
    <message>
        <source>Hard (only kings can move to an empty cell)</source>
        <translation>Schwer (nur Könige dürfen auf ein leeres Feld)</translation>
    </message>
    <message>
        <source>Difficulty level</source>
        <translation>Schwierigkeitsgrad</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TMainWin</name>
    <message>
        <source>&amp;Hint</source>
        <translation>&amp;Hinweis</translation>
    </message>
    <message>
        <source>&amp;Winnable deals only</source>
        <translation>Nur &amp;gewinnbare Partien</translation>
    </message>
    <message>
        <source>&amp;Klondike</source>
        <translation>&amp;Klondike</translation>
    </message>
    <message>
        <source>&amp;Free Cell</source>
        <translation>&amp;Free Cell</translation>
    </message>
    <message>
        <source>&amp;Spider</source>
        <translation>&amp;Spider</translation>
    </message>
    <message>
        <source>&amp;Monte Carlo</source>
        <translation>&amp;Monte Carlo</translation>
    </message>
    <message>
        <source>&amp;Pyramid</source>
        <translation>&amp;Pyramid</translation>
    </message>
    <message>
        <source>&amp;Diplomat</source>
        <translation>&amp;Diplomat</translation>
    </message>
    <message>
        <source>Zel Solitaire</source>
        <translation>Zel Solitaire</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Spiel</translation>
    </message>
    <message>
        <source>&amp;Restart</source>
        <translation>&amp;Neu beginnen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Select &amp;deal...</source>
        <translation>&amp;Partie wählen...</translation>
    </message>
    <message>
        <source>Re&amp;play this deal</source>
        <translation>Diese Partie &amp;erneut spielen</translation>
    </message>
    <message>
        <source>&amp;Statistics...</source>
        <translation>S&amp;tatistik...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Game &amp;type</source>
        <translation>Spiel&amp;art</translation>
    </message>
    <message>
        <source>&amp;Cards size</source>
        <translation>&amp;Kartengröße</translation>
    </message>
    <message>
        <source>Open &amp;deck...</source>
        <translation>&amp;Deck öffnen...</translation>
    </message>
    <message>
        <source>C&amp;hoose a deck...</source>
        <translation>Deck aus&amp;wählen...</translation>
    </message>
    <message>
        <source>&amp;Recent decks</source>
        <translation>&amp;Zuletzt benutzte Decks</translation>
    </message>
    <message>
        <source>Resume the game in progress at &amp;start</source>
        <translation>Laufende Partie beim &amp;Start fortsetzen</translation>
    </message>
    <message>
        <source>&amp;Animations</source>
        <translation>&amp;Animationen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Rules...</source>
        <translation>&amp;Regeln...</translation>
    </message>
    <message>
        <source>&amp;Keyboard...</source>
        <translation>&amp;Tastatur...</translation>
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
        <source>&amp;Feedback....</source>
        <translation>Rück&amp;meldung...</translation>
    </message>
    <message>
        <source>Send a &amp;gift to the author...</source>
        <translation>Dem Autor ein &amp;Geschenk senden...</translation>
    </message>
    <message>
        <source>Automatic &amp;updates check</source>
        <translation>Automatische &amp;Update-Prüfung</translation>
    </message>
    <message>
        <source>&amp;Check for updates...</source>
        <translation>Nach Updates &amp;suchen...</translation>
    </message>
    <message>
        <source>Check for updates - Zel Solitaire</source>
        <translation>Nach Updates suchen - Zel Solitaire</translation>
    </message>
    <message>
        <source>Select deal - Zel Solitaire</source>
        <translation>Partie wählen - Zel Solitaire</translation>
    </message>
    <message>
        <source>Deal number:</source>
        <translation>Nummer der Partie:</translation>
    </message>
    <message>
        <source>Choose a deck - ZelSolitaire</source>
        <translation>Deck wählen - ZelSolitaire</translation>
    </message>
    <message>
        <source>All supported formats (*.deck *.RKP)</source>
        <translation>Alle unterstützten Formate (*.deck *.RKP)</translation>
    </message>
    <message>
        <source>Decks (*.deck)</source>
        <translation>Decks (*.deck)</translation>
    </message>
    <message>
        <source>REKO Cardsets (*.RKP)</source>
        <translation>REKO-Kartensätze (*.RKP)</translation>
    </message>
</context>
<context>
    <name>TMsgWin</name>
    <message>
        <source>Resizing the cards, please wait...</source>
        <translation>Die Karten werden neu skaliert, bitte warten...</translation>
    </message>
</context>
<context>
    <name>TResultsChart</name>
    <message>
        <source>The last %1 deals: green won, red lost; the height is the time.</source>
        <translation>Die letzten %1 Partien: grün gewonnen, rot verloren; die Höhe ist die Zeit.</translation>
    </message>
    <message>
        <source>No finished deals yet</source>
        <translation>Noch keine beendeten Partien</translation>
    </message>
    <message>
        <source>Last %1 deals</source>
        <translation>Letzte %1 Partien</translation>
    </message>
    <message>
        <source>longest %1</source>
        <translation>längste %1</translation>
    </message>
</context>
<context>
    <name>TRulesWin</name>
    <message>
        <source>Rules - ZelSolitaire</source>
        <translation>Regeln - ZelSolitaire</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Error - Zel Solitaire</source>
        <translation>Fehler - Zel Solitaire</translation>
    </message>
    <message>
        <source>Cannot open file "%1". %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
</context>
<context>
    <name>TStatsWin</name>
    <message>
        <source>Statistics - Zel Solitaire</source>
        <translation>Statistik - Zel Solitaire</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Played</source>
        <translation>Gespielt</translation>
    </message>
    <message>
        <source>Won</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>Success %</source>
        <translation>Erfolg %</translation>
    </message>
    <message>
        <source>Current streak:</source>
        <translation>Aktuelle Serie:</translation>
    </message>
    <message>
        <source>Longest streak:</source>
        <translation>Längste Serie:</translation>
    </message>
    <message>
        <source>Best time:</source>
        <translation>Beste Zeit:</translation>
    </message>
    <message>
        <source>Average time:</source>
        <translation>Mittlere Zeit:</translation>
    </message>
    <message>
        <source>Fewest moves:</source>
        <translation>Wenigste Züge:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Reset...</source>
        <translation>&amp;Zurücksetzen...</translation>
    </message>
    <message>
        <source>Reset the statistics of %1</source>
        <translation>Die Statistik von %1 zurücksetzen</translation>
    </message>
    <message>
        <source>Reset the statistics of %1?

Its deals played and won, its streaks, times and chart start again from nothing.</source>
        <translation>Die Statistik von %1 zurücksetzen?

Gespielte und gewonnene Partien, Serien, Zeiten und Verlauf beginnen wieder bei null.</translation>
    </message>
</context>
<context>
    <name>TableWidget</name>
    <message>
        <source>Card table</source>
        <translation>Kartentisch</translation>
    </message>
</context>
</TS>