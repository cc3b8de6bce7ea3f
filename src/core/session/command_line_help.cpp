#include "core/session/command_line_help.h"

namespace vi {
namespace {

struct HelpTexts {
  std::u16string_view rejected;
  std::u16string_view help;
};

constexpr HelpTexts kGerman{
    u"Unbekannter Schalter oder ungültiger Wert: ",
    u"VeltranoInst [Schalter]\n\n"
    u"/SILENT\tFenster zeigen, sofort installieren, nichts fragen\n"
    u"/VERYSILENT\tohne Fenster installieren\n"
    u"/DIR=Ordner\tZielordner (wird angelegt, wenn er fehlt)\n"
    u"/LANG=de|fr|en\tSprache\n"
    u"/NOICONS\tkeine Verknüpfung auf dem Desktop\n"
    u"/NORUN\tVeltrano am Ende nicht starten\n"
    u"/LOG=Datei\tProtokoll dieses Laufs (sonst %TEMP%\\VeltranoInst.log)\n"
    u"/? oder /HELP\tdiese Liste\n\n"
    u"Rückgabewerte: 0 installiert, 1 fehlgeschlagen, 2 ungültiger Aufruf oder Einstellungen, "
    u"3 abgebrochen, 4 Veltrano läuft noch, 5 ein anderer Installer läuft schon"};

constexpr HelpTexts kFrench{
    u"Option inconnue ou valeur incorrecte : ",
    u"VeltranoInst [options]\n\n"
    u"/SILENT\tafficher la fenêtre, installer tout de suite, sans question\n"
    u"/VERYSILENT\tinstaller sans fenêtre\n"
    u"/DIR=dossier\tdossier cible (créé s'il manque)\n"
    u"/LANG=de|fr|en\tlangue\n"
    u"/NOICONS\tpas de raccourci sur le bureau\n"
    u"/NORUN\tne pas lancer Veltrano à la fin\n"
    u"/LOG=fichier\tjournal de cette exécution (sinon %TEMP%\\VeltranoInst.log)\n"
    u"/? ou /HELP\tcette liste\n\n"
    u"Codes de sortie : 0 installé, 1 échec, 2 appel ou paramètres incorrects, 3 annulé, "
    u"4 Veltrano est en cours d'utilisation, 5 un autre installateur tourne déjà"};

constexpr HelpTexts kEnglish{
    u"Unknown switch or bad value: ",
    u"VeltranoInst [switches]\n\n"
    u"/SILENT\tshow the window, install at once, ask nothing\n"
    u"/VERYSILENT\tinstall without a window\n"
    u"/DIR=folder\ttarget folder (created when missing)\n"
    u"/LANG=de|fr|en\tinterface language\n"
    u"/NOICONS\tno desktop shortcut\n"
    u"/NORUN\tdo not start Veltrano at the end\n"
    u"/LOG=file\tlog of this run (otherwise %TEMP%\\VeltranoInst.log)\n"
    u"/? or /HELP\tthis list\n\n"
    u"Exit codes: 0 installed, 1 failed, 2 bad command line or settings, 3 cancelled, "
    u"4 Veltrano is in use, 5 another installer is already running"};

const HelpTexts& HelpTextsFor(std::uint8_t language) {
  switch (language) {
    case 0:
      return kGerman;
    case 1:
      return kFrench;
    default:
      return kEnglish;
  }
}

}  // namespace

std::u16string CommandLineHelp(std::uint8_t language) {
  return std::u16string(HelpTextsFor(language).help);
}

std::u16string RejectedSwitchText(std::uint8_t language, std::u16string_view switchText) {
  const HelpTexts& texts = HelpTextsFor(language);
  return std::u16string(texts.rejected) + std::u16string(switchText) + u"\n\n" +
         std::u16string(texts.help);
}

}  // namespace vi
