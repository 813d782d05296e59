#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

#ifndef QUIRO_VERSION
#error "QUIRO_VERSION must be set by the build (the project's version)"
#endif

namespace quiro {

namespace {

const QString kProgram = QStringLiteral("quiro-avatars");
constexpr qsizetype kLineWidth = 79;
constexpr qsizetype kWidestNameColumn = 28;

// The program's own options, in the order --help lists them. An option is one
// entry here and one field read in parseCommandLine().
struct ProgramOptions
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Affiche cette aide et quitte.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Affiche la version du programme et quitte.")};

    QList<QCommandLineOption> all() const { return {help, version}; }
};

// The options QApplication takes for itself (its own, and the X11 ones). They
// are not ours to refuse: a session manager restarts programs with -session,
// and users choose a style or a display this way.
QList<QCommandLineOption> qtWindowSystemOptions()
{
    QList<QCommandLineOption> options;
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                             "geometry", "style", "stylesheet", "name"})
        options.append(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("valeur")));
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    for (QCommandLineOption &option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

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
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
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
    nameColumn = std::min(nameColumn, kWidestNameColumn);
    const qsizetype indent = 2 + nameColumn + 2;

    QString table;
    for (const QCommandLineOption &option : options) {
        if (option.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        const QString names = namesOf(option);
        table += QStringLiteral("  ") + names;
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
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString bare = arguments[i];
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        if (bare.section(u'=', 0, 0) == name && arguments[i].startsWith(u'-'))
            return arguments[i];
    }
    return QStringLiteral("--") + name;
}

// The parser's complaint in French. No translation is loaded this early, so
// Qt's own texts are its English ones, quoting the option.
QString parseError(const QCommandLineParser &parser, const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("option inconnue « %1 ».")
            .arg(typedArgument(arguments, unknown.first()));
    static const QRegularExpression quoted(QStringLiteral("'(.*)'"));
    const QString qtText = parser.errorText();
    const QString option = quoted.match(qtText).captured(1);
    if (qtText.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("valeur manquante après « %1 ».").arg(option);
    if (qtText.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("l'option « %1 » ne prend pas de valeur.").arg(option);
    return qtText;
}

CommandLine print(const QString &text, bool toStandardError, int exitStatus)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Print;
    commandLine.text = text;
    commandLine.toStandardError = toStandardError;
    commandLine.exitStatus = exitStatus;
    return commandLine;
}

CommandLine usageError(const QString &complaint)
{
    return print(kProgram + QStringLiteral(" : ") + complaint + QStringLiteral("\n\n") +
                     usageText(),
                 true, kUsageErrorStatus);
}

} // namespace

QString usageText()
{
    return QStringLiteral("Utilisation : %1 [options]\n"
                          "Quiro-Editeur Avatars-Emoticones : compose des avatars et des "
                          "émoticônes\nde dessin animé. Sans option, ouvre la fenêtre de "
                          "l'éditeur.\n\nOptions :\n")
               .arg(kProgram) +
           optionTable(ProgramOptions().all()) + QStringLiteral("\n") +
           wrapped(QStringLiteral("Les parties des visages sont lues dans le dossier Faces du "
                                  "dossier courant s'il existe, sinon dans celui installé avec "
                                  "le programme. Les images (Image01.*) sont enregistrées dans "
                                  "le dossier courant."),
                   0, kLineWidth) +
           QStringLiteral("\n");
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    const ProgramOptions ours;
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform xcb, -style=fusion).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(ours.all());
    parser.addOptions(qtWindowSystemOptions());

    if (!parser.parse(arguments))
        return usageError(parseError(parser, arguments));
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("argument inattendu « %1 ».").arg(parser.positionalArguments().first()));
    if (parser.isSet(ours.help))
        return print(usageText(), false, 0);
    if (parser.isSet(ours.version))
        return print(QStringLiteral("%1 %2\nLicence : GPL version 3 ou ultérieure "
                                    "(GPL-3.0-or-later).\n")
                         .arg(kProgram, QStringLiteral(QUIRO_VERSION)),
                     false, 0);
    return {};
}

int printCommandLineText(const CommandLine &commandLine)
{
    std::FILE *stream = commandLine.toStandardError ? stderr : stdout;
    std::fputs(commandLine.text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return commandLine.exitStatus;
}

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace quiro
