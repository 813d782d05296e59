// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/TableTexts.h"
#include "base/FileName.h"
#include "catalogue/CatalogueTable.h"
#include "output/SizeTable.h"
#include "render/ExportPicture.h"
#include "stage/CharacterCount.h"
#include "stage/Design.h"
#include "stage/PartName.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>
#include <QList>

#include <span>

#include <algorithm>
#include <cstdio>

#ifndef QUIRO_VERSION
#error "QUIRO_VERSION must be set by the build (the project's version)"
#endif

namespace quiro {

namespace {

// Turns the program's arguments into a CommandLine value that says what to do next: open the
// editor, print a text and end with a status, or make pictures. The options live in one struct
// that feeds both the parser and the help text. optionError checks how the options are written,
// then parseCommandLine checks their values and combinations and returns at the first one that
// fails, with the usage text attached. argumentList makes the list it reads, with the program's
// name at index 0, and printCommandLineText puts out a result meant for printing.
const QString kProgram = QStringLiteral("quiro-avatars");

// Whether a part name is one of an element's family: its prefix and a number
// from 1 ("Ch31" for the hair), or a pair of shoes for the feet. Whether the
// file is there is seen when pictures are made.
bool partFitsElement(AvatarElement element, const PartName &part)
{
    // Shoes are compared as whole names with two constants, because they are a pair of fixed names
    // and not a numbered family.
    if (avatarElementSpec(element).layer == LayerId::Sou)
        return part.text() == QLatin1String(kShoesLeft) ||
               part.text() == QLatin1String(kShoesRight);
    const PartFamily *family = numberedFamilyOf(element);
    // The name is rebuilt from its prefix and number and compared whole, so a spelling that
    // differs from the one numbered() makes is refused even when prefix and number match. An
    // element without a numbered family gives a null pointer here and fits no part.
    return family && part.family() == QLatin1String(family->prefix) && part.number() >= 1 &&
           part.text() == PartName::numbered(family->prefix, part.number()).text();
}
constexpr qsizetype kLineWidth = 79;
// Caps the column of option names so that one long name cannot squeeze the descriptions. At the
// cap the indent is 2 + 28 + 2 = 32, which leaves 47 of the 79 columns for text.
constexpr qsizetype kWidestNameColumn = 28;

// "1 (345 x 385, par défaut), 2 (256 x 300), ..." for --size.
QString sizeOptionText()
{
    QStringList positions;
    const QStringList sizes = finalSizeTexts();
    // Positions count from 1 while the list counts from 0, so the first size is shown as 1, the
    // lowest value that --size accepts, and is the one marked as the default.
    for (qsizetype i = 0; i < sizes.size(); ++i)
        positions << QStringLiteral("%1 (%2%3)")
                         .arg(i + 1)
                         .arg(sizes[i], i == 0 ? QStringLiteral(", par défaut") : QString());
    return QStringLiteral("La taille finale : %1.")
        .arg(joinedList(positions, QStringLiteral(" ou ")));
}

// The program's own options, in the order --help lists them. An option is one
// entry here and one field read in parseCommandLine().
struct ProgramOptions
{
    // The long name stands last, the place where the messages in parseCommandLine look for the
    // name they quote.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Affiche cette aide et quitte.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Affiche la version du programme et quitte.")};
    // The last argument, the value's name, is what makes the parser expect a value. optionError
    // and namesOf test the same field, so an option that reads a value must have one.
    QCommandLineOption output{
        QStringLiteral("output"),
        QStringLiteral("Écrit l'image de l'avatar dans FICHIER et quitte, sans ouvrir de "
                       "fenêtre. Son extension choisit le format : .gif, .png, .jpg, .bmp, .webp, "
                       ".avif ou .svg (une image vectorielle, nette à toute taille)."),
        QStringLiteral("FICHIER")};
    QCommandLineOption design{
        QStringLiteral("design"),
        QStringLiteral("L'avatar d'un modèle (.quiro) ou d'une image PNG, WebP ou SVG qui en "
                       "porte un."),
        QStringLiteral("FICHIER")};
    QCommandLineOption word{QStringLiteral("word"),
                            QStringLiteral("L'avatar que donne ce mot, le même que dans "
                                           "l'éditeur (sans --design ni --word : l'avatar par "
                                           "défaut)."),
                            QStringLiteral("MOT")};
    QCommandLineOption line1{QStringLiteral("line1"),
                             QStringLiteral("La ligne 1 de la pancarte (%1 caractères au plus).")
                                 .arg(kMaxSignLineLength),
                             QStringLiteral("TEXTE")};
    QCommandLineOption line2{QStringLiteral("line2"),
                             QStringLiteral("La ligne 2 de la pancarte (%1 caractères au plus).")
                                 .arg(kMaxSignLineLength),
                             QStringLiteral("TEXTE")};
    QCommandLineOption noSign{QStringLiteral("no-sign"),
                              QStringLiteral("Sans la pancarte ni son manche.")};
    QCommandLineOption noHand{QStringLiteral("no-hand"), QStringLiteral("Sans la main.")};
    // The description is worked out when the struct is built, so the help text follows the size
    // table without an edit here.
    QCommandLineOption size{QStringLiteral("size"), sizeOptionText(), QStringLiteral("N")};
    QCommandLineOption transparent{
        QStringLiteral("transparent"),
        QStringLiteral("Fond transparent là où rien n'est dessiné (PNG et GIF).")};
    QCommandLineOption width{
        QStringLiteral("width"),
        QStringLiteral("Une image de N pixels de large (%1 à %2), dessinée à nouveau d'après "
                       "les dessins des parties, nette à toute taille (au lieu de --size).")
            .arg(kMinScalableWidth)
            .arg(kMaxScalableWidth),
        QStringLiteral("N")};
    QCommandLineOption frame{
        QStringLiteral("frame"),
        QStringLiteral("Le cadrage : portrait (toute la scène, par défaut), carre (un carré "
                       "autour de la tête, pour une photo de profil) ou rond (ce carré coupé "
                       "en cercle)."),
        QStringLiteral("CADRAGE")};
    QCommandLineOption background{
        QStringLiteral("background"),
        QStringLiteral("Le fond : transparent, une couleur #RRVVBB, ou deux couleurs "
                       "#RRVVBB,#RRVVBB pour un dégradé de haut en bas (par défaut : la "
                       "couleur de la fenêtre)."),
        QStringLiteral("FOND")};
    QCommandLineOption quality{
        QStringLiteral("quality"),
        QStringLiteral("La qualité des formats qui perdent des détails, de 1 à 100 : JPEG et "
                       "AVIF (par défaut : %1) ; WebP, sans perte sans elle.")
            .arg(kDefaultQuality),
        QStringLiteral("N")};
    QCommandLineOption animation{
        QStringLiteral("animation"),
        QStringLiteral("Une image qui bouge (en .gif, .png ou .webp), une ou plusieurs "
                       "animations séparées par des virgules : cligne (les yeux), salue (la "
                       "main), pancarte (elle se balance), saute, alterne (la pancarte montre "
                       "les lignes 1 et 2 puis 3 et 4)."),
        QStringLiteral("NOMS")};
    QCommandLineOption line3{QStringLiteral("line3"),
                             QStringLiteral("La ligne 3 de la pancarte, pour alterne (%1 "
                                            "caractères au plus).")
                                 .arg(kMaxSignLineLength),
                             QStringLiteral("TEXTE")};
    QCommandLineOption line4{QStringLiteral("line4"),
                             QStringLiteral("La ligne 4 de la pancarte, pour alterne (%1 "
                                            "caractères au plus).")
                                 .arg(kMaxSignLineLength),
                             QStringLiteral("TEXTE")};
    // The element names come from avatarElementKeys, the same list that the error message for an
    // unknown element prints.
    QCommandLineOption colour{
        QStringLiteral("colour"),
        QStringLiteral("La couleur d'un élément, par exemple cheveux=#8a5636 ; ÉLÉMENT parmi "
                       "%1. Peut être répétée.")
            .arg(avatarElementKeys().join(QStringLiteral(", "))),
        QStringLiteral("ÉLÉMENT=#RRVVBB")};
    QCommandLineOption part{
        QStringLiteral("part"),
        QStringLiteral("La partie d'un élément, par exemple cheveux=Ch31, posée à sa place de "
                       "départ ; ÉLÉMENT parmi %1. Peut être répétée.")
            .arg(avatarElementKeys().join(QStringLiteral(", "))),
        QStringLiteral("ÉLÉMENT=NOM")};
    QCommandLineOption words{QStringLiteral("words"),
                             QStringLiteral("Une image par mot de FICHIER (UTF-8, un mot par "
                                            "ligne ; - pour l'entrée standard), dans le dossier "
                                            "de --output-dir, avec leur liste index.csv."),
                             QStringLiteral("FICHIER")};
    QCommandLineOption outputDir{QStringLiteral("output-dir"),
                                 QStringLiteral("Le dossier des images de --words."),
                                 QStringLiteral("DOSSIER")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("Le format des images de --words : png (par "
                                             "défaut), gif, jpg, bmp, webp, avif ou svg."),
                              QStringLiteral("FORMAT")};
    QCommandLineOption jobs{QStringLiteral("jobs"),
                            QStringLiteral("Le nombre d'images faites en même temps (par "
                                           "défaut : autant que de cœurs)."),
                            QStringLiteral("N")};

    QList<QCommandLineOption> all() const
    {
        // This list, not the order of the fields, decides what the parser knows and the order in
        // which optionTable prints. A new option left out of it would be refused as unknown.
        return {help,      version,     output, design, word,  line1,     line2,      line3,
                line4,     noSign,      noHand, size,   width, frame,     background, quality,
                animation, transparent, colour, part,   words, outputDir, format,     jobs};
    }
    // The options that only mean something when pictures are made.
    QList<QCommandLineOption> picture() const
    {
        // parseCommandLine refuses these when neither --output nor --words is given. An option
        // missing from this list would be dropped without a word while the editor opens.
        return {design, word,  line1,      line2,   line3,     line4,       noSign, noHand, size,
                width,  frame, background, quality, animation, transparent, colour, part};
    }
};

// The format of a file name's extension, as the save button names them.
std::optional<ExportFormat> formatOfName(const QString &name)
{
    // Takes what follows the last dot, in lower case, so "avatar.v2.PNG" gives "png". Without a
    // dot, section returns the whole name, and a file called just "png" would pass for a format;
    // the next test rules that out.
    const QString suffix = name.section(u'.', -1).toLower();
    if (!name.contains(u'.'))
        return std::nullopt;
    // Two tables of formats are searched as if they were one, and the first row whose extension
    // matches wins.
    for (const std::span<const FormatSpec> table :
         {std::span<const FormatSpec>(kFormats), std::span<const FormatSpec>(kMoreFormats)})
        for (const FormatSpec &row : table)
            if (suffix == extensionOf(row.format))
                return row.format;
    return std::nullopt;
}

// The options QApplication takes for itself (its own, and the X11 ones). They
// are not ours to refuse: a session manager restarts programs with -session,
// and users choose a style or a display this way.
QList<QCommandLineOption> qtWindowSystemOptions()
{
    QList<QCommandLineOption> options;
    // These take a value, so the word after them belongs to them: in "-platform xcb", xcb must not
    // be counted as the design file to open.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                             "geometry", "style", "stylesheet", "name"})
        options.append(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("valeur")));
    // These stand alone. Listed with a value by mistake, they would swallow the next argument,
    // which might be the file to open or another option.
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    for (QCommandLineOption &option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

// Joins an option's names as they are typed, one dash before a single letter and two before a
// longer name, and adds the value's name if there is one: "-h, --help" or "--size <N>".
QString namesOf(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <%1>").arg(option.valueName());
    return text;
}

// Words of text on lines no wider than width, each after indent spaces but
// the first (which continues a line already started).
QString wrapped(const QString &text, qsizetype indent, qsizetype width)
{
    QString out;
    qsizetype column = indent;
    // Splitting on spaces and skipping empty parts folds a run of spaces into one break between
    // words.
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. With a width of 79 and the column at 70, a word of 8
        // letters ends exactly at 79 and stays, while one of 9 moves down. A word too long for a
        // whole line is not cut, since at the start of a line the first test fails.
        if (column > indent && column + 1 + word.size() > width) {
            out += u'\n' + QString(indent, u' ');
            column = indent;
        } else if (column > indent) {
            out += u' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

QString optionTable(const QList<QCommandLineOption> &options)
{
    qsizetype nameColumn = 0;
    for (const QCommandLineOption &option : options)
        nameColumn = std::max(nameColumn, namesOf(option).size());
    // With the program's own options the widest entry is "--colour <ÉLÉMENT=#RRVVBB>" at 26
    // characters, below the cap of 28, so the descriptions start at column 30.
    nameColumn = std::min(nameColumn, kWidestNameColumn);
    const qsizetype indent = 2 + nameColumn + 2;

    QString table;
    for (const QCommandLineOption &option : options) {
        if (option.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        const QString names = namesOf(option);
        table += QStringLiteral("  ") + names;
        // A name wider than the column keeps its line to itself and its description starts on the
        // next one. Otherwise the padding is at least two spaces: "-h, --help" has 10 characters
        // and gets 26 - 10 + 2 = 18.
        if (names.size() > nameColumn)
            table += u'\n' + QString(indent, u' ');
        else
            table += QString(nameColumn - names.size() + 2, u' ');
        table += wrapped(option.description(), indent, kLineWidth) + u'\n';
    }
    return table;
}

// The argument as the user typed it for an option name the parser reports.
QString typedArgument(const QStringList &arguments, const QString &name)
{
    // Starts at 1 to pass over the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString bare = arguments[i];
        // The parser reports a name without its dashes, so they are stripped here before
        // comparing; "-foo" and "--foo" both match "foo".
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        // The part after "=" is left out of the comparison but kept in the result, so "--foo=3" is
        // quoted in full. The dash test keeps a plain argument with the same text from being taken
        // for the option.
        if (bare.section(u'=', 0, 0) == name && arguments[i].startsWith(u'-'))
            return arguments[i];
    }
    return QStringLiteral("--") + name;
}

// What is wrong with the options themselves, in French, found by our own
// checks: an option we do not know, a value given to an option that takes
// none, an option that takes one given last without it. The walk reads the
// arguments as the parser does ("--" ends the options, an option's value is
// the next argument whatever it looks like) and, like the parser, says the
// last of several wrong values; an unknown option comes before them all.
std::optional<QString> optionError(const QCommandLineParser &parser,
                                   const QList<QCommandLineOption> &options,
                                   const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("option inconnue « %1 ».")
            .arg(typedArgument(arguments, unknown.first()));

    // Maps each name, short or long, to whether its option takes a value, so the walk below can
    // look up whatever form was typed.
    QHash<QString, bool> takesValue;
    for (const QCommandLineOption &option : options)
        for (const QString &name : option.names())
            takesValue.insert(name, !option.valueName().isEmpty());

    std::optional<QString> complaint;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (argument.size() < 2 || !argument.startsWith(u'-'))
            continue; // an argument, or "-" alone
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        // Cuts off the dashes and anything from the first "=" on, so "--size=2" and "-size" are
        // both looked up as "size".
        const auto option = takesValue.constFind(argument.mid(dashes).section(u'=', 0, 0));
        if (option == takesValue.constEnd())
            continue;
        const qsizetype equals = argument.indexOf(u'=');
        // With an "=" the value is already inside the argument. Without one it is the next
        // argument, and if nothing follows, the value is missing.
        if (*option && equals < 0) {
            if (i + 1 == arguments.size())
                complaint = QStringLiteral("valeur manquante après « %1 ».").arg(argument);
            // Skipping the value keeps it from being read as an option: in "--line1 --help", the
            // sign's text is "--help" and no help is asked for.
            ++i; // the next argument is the value
        } else if (!*option && equals >= 0) {
            // The complaint quotes the part before the "=", so "--help=x" is reported as "--help".
            complaint = QStringLiteral("l'option « %1 » ne prend pas de valeur.")
                            .arg(argument.left(equals));
        }
    }
    return complaint;
}

// Makes the result for a run that ends with a text. Help and version pass standard output and
// status 0; usageError passes standard error and its own status.
CommandLine print(const QString &text, bool toStandardError, int exitStatus)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Print;
    commandLine.text = text;
    commandLine.toStandardError = toStandardError;
    commandLine.exitStatus = exitStatus;
    return commandLine;
}

// Puts the program's name before the complaint and the whole usage text after it, and sends both
// to standard error, so that they do not mix with what a script reads from standard output.
CommandLine usageError(const QString &complaint)
{
    // The complaint quotes what was typed, which may hold any byte.
    return print(kProgram + QStringLiteral(" : ") + printableText(complaint) +
                     QStringLiteral("\n\n") + usageText(),
                 true, kUsageErrorStatus);
}

} // namespace

// Builds a fresh set of options just to read their names and descriptions. The opening text has
// its line breaks written in by hand, while the closing paragraph is broken by wrapped with no
// indent, so a change to the opening needs its breaks checked.
QString usageText()
{
    return QStringLiteral("Utilisation : %1 [options] [FICHIER]\n"
                          "Quiro-Editeur Avatars-Emoticones : compose des avatars et des "
                          "émoticônes\nde dessin animé. Sans option, ouvre la fenêtre de "
                          "l'éditeur, avec le modèle\nFICHIER (.quiro, ou une image PNG qui en "
                          "porte un) s'il est donné.\n\nOptions :\n")
               .arg(kProgram) +
           optionTable(ProgramOptions().all()) + QStringLiteral("\n") +
           wrapped(QStringLiteral("Chaque partie des visages est lue dans le dossier Faces du "
                                  "dossier courant si elle y est, sinon dans "
                                  "~/.local/share/quiro-avatars/Faces, sinon dans le dossier "
                                  "installé avec le programme. Les images (Image01.*) sont "
                                  "enregistrées dans le dossier courant."),
                   0, kLineWidth) +
           QStringLiteral("\n");
}

// Checks run from general to particular: how the options are written, the number of files, help
// and version, empty file names, the choice between editor and pictures, then the single values.
// Later steps rely on earlier ones, since the quality and animation checks need the format and
// width already settled.
CommandLine parseCommandLine(const QStringList &arguments)
{
    const ProgramOptions ours;
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform xcb, -style=fusion).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QList<QCommandLineOption> options = ours.all() + qtWindowSystemOptions();
    parser.addOptions(options);

    // The result is kept and not acted on at once, because parse also fails for an unknown option
    // and optionError has a French message for that, which should come first.
    const bool parsed = parser.parse(arguments);
    if (const std::optional<QString> complaint = optionError(parser, options, arguments))
        return usageError(*complaint);
    // Only a list without even the program's name is left for the parser to
    // refuse.
    if (!parsed)
        return usageError(parser.errorText());
    // One file may follow the options: the design the editor opens.
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(
            QStringLiteral("argument inattendu « %1 » : un seul modèle s'ouvre à la fois.")
                .arg(files[1]));
    // Help is answered before the values are checked, so "--help --size 99" prints the help. A
    // badly written option still comes first and is reported as an error.
    if (parser.isSet(ours.help))
        return print(usageText(), false, 0);
    if (parser.isSet(ours.version))
        return print(QStringLiteral("%1 %2\nLicence : GPL version 3 ou ultérieure "
                                    "(GPL-3.0-or-later).\n")
                         .arg(kProgram, QStringLiteral(QUIRO_VERSION)),
                     false, 0);

    // A file or folder option given an empty name would name the working
    // folder or nothing at all: a slip in a script, said as such.
    for (const QCommandLineOption *option :
         {&ours.output, &ours.design, &ours.words, &ours.outputDir})
        if (parser.isSet(*option) && parser.value(*option).isEmpty())
            return usageError(QStringLiteral("l'option « --%1 » attend un nom de fichier, pas un "
                                             "texte vide.")
                                  .arg(option->names().constLast()));

    // These two flags choose the mode: neither opens the editor, one of them makes pictures, and
    // both together are refused further down.
    const bool one = parser.isSet(ours.output);
    const bool many = parser.isSet(ours.words);
    if (!one && !many) {
        // --output-dir, --format and --jobs are added here and are not part of picture(), because
        // with --output they are refused too, by a check of their own.
        for (const QCommandLineOption &option :
             ours.picture() + QList<QCommandLineOption>{ours.outputDir, ours.format, ours.jobs})
            if (parser.isSet(option))
                return usageError(QStringLiteral("l'option « --%1 » va avec --output ou --words.")
                                      .arg(option.names().constLast()));
        // Leaves the action at its default and fills in nothing but the design's name, if one was
        // given.
        CommandLine editor;
        if (!files.isEmpty()) {
            if (files.first().isEmpty())
                return usageError(QStringLiteral("le modèle à ouvrir a un nom vide."));
            editor.designToOpen = files.first();
        }
        return editor;
    }
    // Pictures made without a window open no design this way (--design does).
    if (!files.isEmpty())
        return usageError(QStringLiteral("argument inattendu « %1 ».").arg(files.first()));
    if (one && many)
        return usageError(QStringLiteral("--output et --words ne vont pas ensemble."));

    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Render;
    // A reference into commandLine, so what is filled in below is part of the value returned at
    // the end.
    RenderRequest &request = commandLine.render;
    if (one) {
        request.output = parser.value(ours.output);
        // With --output the format comes from the file name, and an extension that is not in the
        // tables is an error, not a reason to fall back on a default.
        const std::optional<ExportFormat> format = formatOfName(request.output);
        if (!format)
            return usageError(QStringLiteral("« %1 » : l'extension doit être .gif, .png, .jpg, "
                                             ".bmp, .webp, .avif ou .svg.")
                                  .arg(request.output));
        request.format = *format;
        for (const QCommandLineOption &option : {ours.outputDir, ours.format, ours.jobs})
            if (parser.isSet(option))
                return usageError(QStringLiteral("l'option « --%1 » va avec --words.")
                                      .arg(option.names().constLast()));
    } else {
        request.wordsFile = parser.value(ours.words);
        if (!parser.isSet(ours.outputDir))
            return usageError(QStringLiteral("--words demande --output-dir."));
        request.outputDir = parser.value(ours.outputDir);
        if (parser.isSet(ours.format)) {
            // formatOfName reads an extension and refuses a name without a dot, so one is put in
            // front: "PNG" becomes ".PNG" and is found as png.
            const std::optional<ExportFormat> format =
                formatOfName(QStringLiteral(".") + parser.value(ours.format));
            if (!format)
                return usageError(QStringLiteral("format « %1 » inconnu : png, gif, jpg, bmp, "
                                                 "webp, avif ou svg.")
                                      .arg(parser.value(ours.format)));
            request.format = *format;
        }
        if (parser.isSet(ours.jobs)) {
            bool ok = false;
            // For text that is not a number or does not fit an int, toInt clears ok and returns 0.
            // The limits are then tested on a value known to be what was typed.
            request.jobs = parser.value(ours.jobs).toInt(&ok);
            if (!ok || request.jobs < 1 || request.jobs > 256)
                return usageError(QStringLiteral("--jobs attend un nombre de 1 à 256."));
        }
        if (parser.isSet(ours.word) || parser.isSet(ours.design))
            return usageError(QStringLiteral("--words donne ses avatars : ni --word ni --design "
                                             "avec lui."));
    }
    // The branch for --words has already refused both options, so this pair can only occur with
    // --output.
    if (parser.isSet(ours.design) && parser.isSet(ours.word))
        return usageError(QStringLiteral("--design et --word ne vont pas ensemble."));
    // Without --design this is empty. An empty name typed by the user was refused above, so the
    // two cases cannot be confused.
    request.design = parser.value(ours.design);
    if (parser.isSet(ours.word))
        request.word = withoutRawBytes(parser.value(ours.word));
    // The index ties each option to its place: it gives the line number in the message and decides
    // where the text is stored.
    const QCommandLineOption *lineOptions[] = {&ours.line1, &ours.line2, &ours.line3, &ours.line4};
    for (size_t i = 0; i < 4; ++i) {
        if (!parser.isSet(*lineOptions[i]))
            continue;
        // The text passes through withoutRawBytes before it is counted, so the limit is applied to
        // the same text that is stored.
        const QString line = withoutRawBytes(parser.value(*lineOptions[i]));
        const qsizetype characters = characterCount(line); // as read, as in the edit boxes
        if (characters > kMaxSignLineLength)
            return usageError(QStringLiteral("la ligne %1 de la pancarte a %2 caractères, "
                                             "%3 au plus.")
                                  .arg(i + 1)
                                  .arg(characters)
                                  .arg(kMaxSignLineLength));
        if (i < 2)
            request.lines[i] = line;
        else
            request.animation.moreLines[i - 2] = line;
    }
    request.noSign = parser.isSet(ours.noSign);
    request.noHand = parser.isSet(ours.noHand);
    request.transparent = parser.isSet(ours.transparent);
    if (parser.isSet(ours.size)) {
        bool ok = false;
        // The number is written straight into the request before it is checked. That does no harm,
        // because a refused value returns an error and the request is dropped.
        request.size = parser.value(ours.size).toInt(&ok);
        if (!ok || request.size < 1 || request.size > kSliderMaximum) {
            QStringList positions;
            // The accepted positions are listed from kSliderMaximum, the same bound as the test
            // above, so the message and the test change together.
            for (int position = 1; position <= kSliderMaximum; ++position)
                positions << QString::number(position);
            return usageError(QStringLiteral("--size attend %1.")
                                  .arg(joinedList(positions, QStringLiteral(" ou "))));
        }
    }
    if (parser.isSet(ours.width)) {
        bool ok = false;
        // Read into a local first, so request.width is set only once the range and the clash with
        // --size have been checked. The animation check below relies on it being set by then.
        const int width = parser.value(ours.width).toInt(&ok);
        if (!ok || width < kMinScalableWidth || width > kMaxScalableWidth)
            return usageError(QStringLiteral("--width attend un nombre de pixels de %1 à %2.")
                                  .arg(kMinScalableWidth)
                                  .arg(kMaxScalableWidth));
        if (parser.isSet(ours.size))
            return usageError(QStringLiteral("--width et --size ne vont pas ensemble."));
        request.width = width;
    }
    if (parser.isSet(ours.frame)) {
        const QString name = parser.value(ours.frame);
        // Names are compared exactly, so "Rond" with a capital is refused. Without --frame the
        // request keeps the framing it started with.
        if (name == QLatin1String("portrait"))
            request.framing = Framing::Portrait;
        else if (name == QLatin1String("carre"))
            request.framing = Framing::Square;
        else if (name == QLatin1String("rond"))
            request.framing = Framing::Round;
        else
            return usageError(
                QStringLiteral("--frame attend portrait, carre ou rond, pas « %1 ».").arg(name));
    }
    if (parser.isSet(ours.background)) {
        const QString value = parser.value(ours.background);
        PictureBackground background;
        const QStringList colours = value.split(u',');
        // value() returns an empty string for a place beyond the end of the list, where an index
        // would be out of range, so a single colour can be read this way too.
        const std::optional<QRgb> top = colourFromHex(colours.value(0));
        const std::optional<QRgb> bottom = colourFromHex(colours.value(1));
        if (value == QLatin1String("transparent")) {
            background.kind = PictureBackground::Kind::Transparent;
        } else if (colours.size() == 1 && top) {
            background.kind = PictureBackground::Kind::Colour;
            background.top = QColor::fromRgb(*top);
        } else if (colours.size() == 2 && top && bottom) {
            background.kind = PictureBackground::Kind::Gradient;
            background.top = QColor::fromRgb(*top);
            background.bottom = QColor::fromRgb(*bottom);
        } else {
            return usageError(QStringLiteral("--background attend transparent, #RRVVBB ou "
                                             "#RRVVBB,#RRVVBB, pas « %1 ».")
                                  .arg(value));
        }
        // A background that cannot be read is reported before this clash, since the value has been
        // parsed by now.
        if (parser.isSet(ours.transparent))
            return usageError(QStringLiteral("--background et --transparent ne vont pas "
                                             "ensemble."));
        request.background = background;
    }
    if (parser.isSet(ours.quality)) {
        bool ok = false;
        const int quality = parser.value(ours.quality).toInt(&ok);
        if (!ok || quality < 1 || quality > 100)
            return usageError(QStringLiteral("--quality attend un nombre de 1 à 100."));
        // Needs request.format, so it must stay after the branches that set it from the file name
        // or from --format.
        if (!isLossy(request.format))
            return usageError(QStringLiteral("--quality va avec un format qui perd des détails "
                                             "(.jpg, .webp ou .avif)."));
        request.quality = quality;
    }
    if (parser.isSet(ours.animation)) {
        // Spaces around a name are trimmed, so "cligne, salue" in quotes gives the same two
        // animations as "cligne,salue".
        for (const QString &name : parser.value(ours.animation).split(u',')) {
            const std::optional<AnimationKind> kind = animationOfName(name.trimmed());
            if (!kind) {
                QStringList names;
                // The message takes the names from the animation table, so a new row there is
                // listed here as well.
                for (const AnimationTiming &row : kAnimations)
                    names << QString::fromLatin1(row.name);
                return usageError(QStringLiteral("animation « %1 » inconnue pour --animation : "
                                                 "%2.")
                                      .arg(name, joinedList(names, QStringLiteral(" ou "))));
            }
            // A name given twice is kept once, and the kinds stay in the order in which they were
            // first named: "salue,cligne,salue" gives salue, then cligne.
            if (std::find(request.animation.kinds.begin(), request.animation.kinds.end(), *kind) ==
                request.animation.kinds.end())
                request.animation.kinds.push_back(*kind);
        }
        // Tests the width only if --width was given, and so has to come after that option has been
        // read.
        if (request.width && *request.width > kMaxAnimationWidth)
            return usageError(QStringLiteral("--animation fait une image de %1 pixels de large "
                                             "au plus (--width).")
                                  .arg(kMaxAnimationWidth));
        // Like the quality check, this needs the format to be settled already.
        if (!isAnimatable(request.format))
            return usageError(QStringLiteral("--animation fait une image qui bouge : en .gif, "
                                             ".png ou .webp, pas en .%1.")
                                  .arg(extensionOf(request.format)));
    }
    // values() returns the repeated options in the order typed, so when an element is coloured
    // twice the later colour replaces the earlier one.
    for (const QString &value : parser.values(ours.colour)) {
        const QString key = value.section(u'=', 0, 0);
        const std::optional<AvatarElement> element = avatarElementOfKey(key.toUtf8().toStdString());
        if (!element)
            return usageError(
                QStringLiteral("élément « %1 » inconnu pour --colour : %2.")
                    .arg(key, joinedList(avatarElementKeys(), QStringLiteral(" ou "))));
        // Takes everything after the first "=". Without an "=" this is empty, and the test below
        // refuses the value as a whole.
        const std::optional<QRgb> rgb = colourFromHex(value.section(u'=', 1));
        if (!value.contains(u'=') || !rgb)
            return usageError(QStringLiteral("couleur « %1 » : elle s'écrit #RRVVBB, par exemple "
                                             "cheveux=#8a5636.")
                                  .arg(value.section(u'=', 1)));
        // The element's enum value is the index, so the array needs a place for each element;
        // those not named keep what the request started with.
        request.colours[size_t(*element)] = rgb;
    }
    for (const QString &value : parser.values(ours.part)) {
        const QString key = value.section(u'=', 0, 0);
        const std::optional<AvatarElement> element = avatarElementOfKey(key.toUtf8().toStdString());
        if (!element)
            return usageError(
                QStringLiteral("élément « %1 » inconnu pour --part : %2.")
                    .arg(key, joinedList(avatarElementKeys(), QStringLiteral(" ou "))));
        // The part name is made before it is checked, so that the complaint can quote it even when
        // it does not fit.
        const PartName name(value.section(u'=', 1));
        // Three tests in order: an "=" is there, the name is a plain one, and it belongs to the
        // element. "cheveux=Ch31" passes with prefix Ch and number 31, while the same part given
        // to another element is refused.
        if (!value.contains(u'=') || !isPlainPartName(name.text()) ||
            !partFitsElement(*element, name))
            return usageError(QStringLiteral("partie « %1 » inconnue pour l'élément %2 de "
                                             "--part : elle s'écrit comme ses fichiers, par "
                                             "exemple cheveux=Ch31.")
                                  .arg(name.text(), key));
        request.parts[size_t(*element)] = name;
    }
    return commandLine;
}

// Hands the exit status back to the caller and does not end the program itself.
int printCommandLineText(const CommandLine &commandLine)
{
    std::FILE *stream = commandLine.toStandardError ? stderr : stdout;
    // fputs adds no line end, so the text has to bring its own. The UTF-8 bytes are a temporary
    // that lives until the call is over.
    std::fputs(commandLine.text.toUtf8().constData(), stream);
    std::fflush(stream);
    return commandLine.exitStatus;
}

// Keeps the program's name at index 0, as the parser and the walks that start at 1 expect.
// Arguments that are not file names are decoded the same way, and the word and the sign lines go
// through withoutRawBytes later.
QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(decodeFileName(QByteArray(argv[i])));
    return arguments;
}

} // namespace quiro
