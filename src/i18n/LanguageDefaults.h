// Every replaceable text of the program, in the order in which ApplyLanguage
// reads the language file: section, key, French default and where the text
// goes. This table is the only place a replaceable text is written; the
// texts of dialogs and messages are read from TextTable through it.
#pragma once

#include <QString>

#include <cstddef>
#include <iterator>

enum class TextTarget {
    TextTable,     // kept in TextTable for the dialogs and messages
    MenuCaption,   // title of a QMenu or text of a plain menu QAction
    ActionCaption, // text of a QAction shared by menu item, button and shortcut
    ActionHint,    // hint of a QAction (tooltip is the part before "|")
    ButtonHint,    // hint of a QToolButton of its own, kept apart from its action's
    TabCaption,    // text of a page's tab in the results pane "pagecontrol1"
};

struct LanguageText {
    const char* section;
    const char* key;
    const char16_t* frenchDefault;
    TextTarget target;
    const char* objectName; // main-window object; nullptr for TextTable entries

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(key); }
    QString defaultText() const { return QString::fromUtf16(frenchDefault); }
};

// Read twice, for the undo action and for the undo button.
inline constexpr const char16_t* EdUndoHintDefault = u"Défaire|Rétablir la dernière action";

inline constexpr LanguageText LanguageDefaults[] = {
    // [erreur]
    {"erreur", "texte_non_trouve", u"texte non trouvé", TextTarget::TextTable, nullptr},
    {"erreur", "imp_acc_fich", u"Impossible d'acceder au fichier ", TextTarget::TextTable, nullptr},
    {"erreur", "pas_fich_comp", u"pas de fichier à compiler", TextTarget::TextTable, nullptr},
    {"erreur", "eff_hist", u"E&ffacer l'historique", TextTarget::TextTable, nullptr},
    {"erreur", "enr_ce_nouv_fich", u"Enregistrer ce nouveau fichier ?", TextTarget::TextTable, nullptr},
    {"erreur", "enr_modif", u"Enregistrer les modifications dans ", TextTarget::TextTable, nullptr},
    {"erreur", "cont_dans", u"contenu dans l'Edit ", TextTarget::TextTable, nullptr},
    {"erreur", "chain_rech", u"Chaine recherchée ", TextTarget::TextTable, nullptr},
    {"erreur", "non_trouv", u" non trouvée", TextTarget::TextTable, nullptr},
    {"erreur", "info", u"Information", TextTarget::TextTable, nullptr},
    {"erreur", "enr_utf8", u"Ce document contient des caractères que son codage Windows-1252 ne peut pas représenter. L'enregistrer en UTF-8 ?", TextTarget::TextTable, nullptr},
    {"erreur", "imp_creer_fich", u"Impossible de créer le fichier \"%s\". %s", TextTarget::TextTable, nullptr},
    {"erreur", "imp_imprimer", u"Impossible d'imprimer le document.", TextTarget::TextTable, nullptr},
    // [menus]
    {"menus", "MenFichier", u"&Fichier", TextTarget::MenuCaption, "Fichier1"},
    {"menus", "MenFicNouv", u"&Nouveau", TextTarget::MenuCaption, "Nouveau1"},
    {"menus", "MenSVide", u"&Source Vide", TextTarget::MenuCaption, "SourceVide1"},
    {"menus", "actopencapt", u"&Ouvrir", TextTarget::ActionCaption, "actFileOpen"},
    {"menus", "actopenhint", u"Ouvrir un document", TextTarget::ActionHint, "actFileOpen"},
    {"menus", "actfclosecapt", u"&Fermer", TextTarget::ActionCaption, "actFileClose"},
    {"menus", "actfclosehint", u"Fermer le document", TextTarget::ActionHint, "actFileClose"},
    {"menus", "actfSavecapt", u"&Enregistrer", TextTarget::ActionCaption, "actFileSave"},
    {"menus", "actfSavehint", u"Enregistrer le document", TextTarget::ActionHint, "actFileSave"},
    {"menus", "actfSaveAscapt", u"Enregistrer &sous", TextTarget::ActionCaption, "ActFileSaveAs"},
    {"menus", "actfSaveAshint", u"Enregistrer sous", TextTarget::ActionHint, "ActFileSaveAs"},
    {"menus", "actfSaveAllcapt", u"Tout enregi&strer", TextTarget::ActionCaption, "actfilesaveall"},
    {"menus", "actfSaveAllhint", u"Enregistrer tous les documents", TextTarget::ActionHint, "actfilesaveall"},
    {"menus", "menexp", u"&Export", TextTarget::MenuCaption, "Export1"},
    {"menus", "menhtml", u"&Html", TextTarget::MenuCaption, "mnuhtml"},
    {"menus", "menRtf", u"&Rtf", TextTarget::MenuCaption, "mnuRtf"},
    {"menus", "menTex", u"&Tex", TextTarget::MenuCaption, "mnuTex"},
    {"menus", "menprint", u"&Imprimer", TextTarget::MenuCaption, "mnuprint"},
    {"menus", "MenQuitCapt", u"&Quitter", TextTarget::MenuCaption, "Quitter1"},
    {"menus", "MenEffHistCapt", u"E&ffacer l'historique", TextTarget::MenuCaption, "r0"},
    {"menus", "MenEdit", u"&Edition", TextTarget::MenuCaption, "edition1"},
    {"menus", "EdUndoCapt", u"&Annuler", TextTarget::ActionCaption, "EditUndo1"},
    {"menus", "EdUndoHint", EdUndoHintDefault, TextTarget::ActionHint, "EditUndo1"},
    {"menus", "EdUndoHint", EdUndoHintDefault, TextTarget::ButtonHint, "tbtnundo"},
    {"menus", "EdRedoCapt", u"Réta&blir", TextTarget::ActionCaption, "EditRedo1"},
    {"menus", "EdRedoHint", u"Refaire la dernière action", TextTarget::ActionHint, "EditRedo1"},
    {"menus", "EdCutCapt", u"Cou&per", TextTarget::ActionCaption, "EditCut1"},
    {"menus", "EdCutHint", u"Couper la sélection et la mettre dans le Presse-papiers", TextTarget::ActionHint, "EditCut1"},
    {"menus", "EdCopyCapt", u"&Copier", TextTarget::ActionCaption, "EditCopy1"},
    {"menus", "EdCopyHint", u"Copier la sélection et la mettre dans le Presse-papiers", TextTarget::ActionHint, "EditCopy1"},
    {"menus", "EdPasteCapt", u"Co&ller", TextTarget::ActionCaption, "EditPaste1"},
    {"menus", "EdPasteHint", u"Insérer le contenu du Presse-papiers", TextTarget::ActionHint, "EditPaste1"},
    {"menus", "MenSearch", u"&Chercher", TextTarget::MenuCaption, "Chercher1"},
    {"menus", "actsearchcapt", u"Re&chercher", TextTarget::ActionCaption, "actSearch"},
    {"menus", "actsearchhint", u"Rechercher", TextTarget::ActionHint, "actSearch"},
    {"menus", "actsearchNcapt", u"Rechercher &suivant", TextTarget::ActionCaption, "actSearchNext"},
    {"menus", "actsearchNhint", u"Rechercher le suivant", TextTarget::ActionHint, "actSearchNext"},
    {"menus", "actsearchPcapt", u"Rechercher &Précédent", TextTarget::ActionCaption, "actSearchPrev"},
    {"menus", "actsearchPhint", u"Rechercher le précédent", TextTarget::ActionHint, "actSearchPrev"},
    {"menus", "actsearchRcapt", u"&Remplacer...", TextTarget::ActionCaption, "actSearchReplace"},
    {"menus", "actsearchRhint", u"Remplacer", TextTarget::ActionHint, "actSearchReplace"},
    {"menus", "MenOutCaption", u"&Outils", TextTarget::MenuCaption, "outils1"},
    {"menus", "MenCompCapt", u"&Compiler", TextTarget::MenuCaption, "Compiler1"},
    {"menus", "MenCompHint", u"Compiler le document en cours", TextTarget::ButtonHint, "tbtcompile"},
    {"menus", "MenCompRCapt", u"Compiler et &lancer...", TextTarget::MenuCaption, "Compileretlancer1"},
    {"menus", "MenCompRHint", u"Compiler et lancer...", TextTarget::ButtonHint, "tbtcompandrun"},
    {"menus", "menOptCapt", u"O&ptions", TextTarget::MenuCaption, "MnuOptions"},
    {"menus", "menoptCCapt", u"Options de &compilation", TextTarget::MenuCaption, "Optionsdecompilation1"},
    {"menus", "menLngCapt", u"&Langues", TextTarget::MenuCaption, "MnuLangue"},
    {"menus", "menInsCapt", u"&Insérer", TextTarget::MenuCaption, "MnuIns"},
    {"menus", "menlicGPL", u"&license GPL", TextTarget::MenuCaption, "mnulice"},
    {"menus", "MenAideCapt", u"&Aide", TextTarget::MenuCaption, "aide1"},
    {"menus", "MenAPropCapt", u"A &propos", TextTarget::MenuCaption, "APropos1"},
    {"menus", "MenAWinCapt", u"Aide API &Win32", TextTarget::MenuCaption, "aidewin321"},
    {"menus", "boutnouvcapt", u"Nouveau document vierge", TextTarget::ButtonHint, "tbtnnew"},
    {"menus", "boutTabupHint", u"Voir les résultats", TextTarget::ButtonHint, "Tbtntabup"},
    {"menus", "boutTabdownHint", u"Cacher les résultats", TextTarget::ButtonHint, "Tbtntabdown"},
    {"menus", "TabcompCapt", u"Compilateur", TextTarget::TabCaption, "tabcompiler"},
    {"menus", "TabResCapt", u"Ressource", TextTarget::TabCaption, "Resource"},
    {"menus", "TabComCapt", u"Commande", TextTarget::TabCaption, "Tabcom"},
    // [Dialog]
    {"Dialog", "AskRepText", u"Remplacer cette occurence de \"%s\"?", TextTarget::TextTable, nullptr},
    {"Dialog", "diagRechctitle", u"Confirmer le remplacement", TextTarget::TextTable, nullptr},
    {"Dialog", "Ok", u"&OK", TextTarget::TextTable, nullptr},
    {"Dialog", "Non", u"&Non", TextTarget::TextTable, nullptr},
    {"Dialog", "Annuler", u"A&nnuler", TextTarget::TextTable, nullptr},
    {"Dialog", "Ouiptous", u"Oui pour &tous", TextTarget::TextTable, nullptr},
    {"Dialog", "rechertit", u"Chercher", TextTarget::TextTable, nullptr},
    {"Dialog", "remptit", u"Remplacer", TextTarget::TextTable, nullptr},
    {"Dialog", "Rech", u"&Rechercher", TextTarget::TextTable, nullptr},
    {"Dialog", "Chercher", u"&Chercher", TextTarget::TextTable, nullptr},
    {"Dialog", "RempPar", u"&Remplacer par", TextTarget::TextTable, nullptr},
    {"Dialog", "Options", u"Options", TextTarget::TextTable, nullptr},
    {"Dialog", "DifMm", u"&Différencier MAJ/min", TextTarget::TextTable, nullptr},
    {"Dialog", "MotsEnt", u"Mots &entiers", TextTarget::TextTable, nullptr},
    {"Dialog", "ExpReg", u"E&xpressions régulières", TextTarget::TextTable, nullptr},
    {"Dialog", "TextSel", u"&Texte sélectionné", TextTarget::TextTable, nullptr},
    {"Dialog", "DepCurs", u"Depuis le &curseur", TextTarget::TextTable, nullptr},
    {"Dialog", "Direct", u"Direction", TextTarget::TextTable, nullptr},
    {"Dialog", "Avant", u"A&vant", TextTarget::TextTable, nullptr},
    {"Dialog", "Arriere", u"A&rrière", TextTarget::TextTable, nullptr},
    {"Dialog", "DyouWant2Open", u"Voulez vous ouvrir", TextTarget::TextTable, nullptr},
    {"Dialog", "open", u"Ouvrir", TextTarget::TextTable, nullptr},
    {"Dialog", "filedontexist", u"Impossible d'ouvrir ce fichier", TextTarget::TextTable, nullptr},
    {"Dialog", "saveastit", u"Enregistrer sous", TextTarget::TextTable, nullptr},
    {"Dialog", "rempl_fich", u"Le fichier \"%s\" existe déjà. Voulez-vous le remplacer ?", TextTarget::TextTable, nullptr},
    {"Dialog", "impr_cours", u"Impression en cours...", TextTarget::TextTable, nullptr},
    // [status]
    {"status", "modif", u"modifié", TextTarget::TextTable, nullptr},
    // [optiondialog]
    {"optiondialog", "optdialtitle", u"Options de compilation", TextTarget::TextTable, nullptr},
    {"optiondialog", "retparam", u"Rétablir les paramètres par défaut", TextTarget::TextTable, nullptr},
    {"optiondialog", "chemrep", u"Chemins/répertoires", TextTarget::TextTable, nullptr},
    {"optiondialog", "chemrech", u"Chemins de recherche", TextTarget::TextTable, nullptr},
    {"optiondialog", "labhint", u"Aide : Inserez les chemins en les séparant par des points virgules (;)", TextTarget::TextTable, nullptr},
    {"optiondialog", "lobj", u"objets :", TextTarget::TextTable, nullptr},
    {"optiondialog", "llibs", u"Libs :", TextTarget::TextTable, nullptr},
    {"optiondialog", "lincs", u"Inc :", TextTarget::TextTable, nullptr},
    {"optiondialog", "lunit", u"Unités :", TextTarget::TextTable, nullptr},
    {"optiondialog", "chembin", u"Chemin du dossier bin", TextTarget::TextTable, nullptr},
    {"optiondialog", "lbin", u"bin :", TextTarget::TextTable, nullptr},
    {"optiondialog", "optcomp", u"Options du compilateur", TextTarget::TextTable, nullptr},
    {"optiondialog", "lsynt", u"Options de syntaxe", TextTarget::TextTable, nullptr},
    {"optiondialog", "c1", u"Compatibilité Delphi  -Sd  :  essayer d'etre compatible avec Delphi", TextTarget::TextTable, nullptr},
    {"optiondialog", "c2", u"Support de la syntaxe C -Sc  : support de *=, +=,/= et -= ...", TextTarget::TextTable, nullptr},
    {"optiondialog", "c3", u"Stop à la première erreur -Se  : stopper fpc.exe dès la 1ère erreur", TextTarget::TextTable, nullptr},
    {"optiondialog", "c4", u"Autoriser les sauts -Sg  :  autoriser label et goto....", TextTarget::TextTable, nullptr},
    {"optiondialog", "c5", u"Compatibilité TP 7.0  -So : essayer d'etre compatible avec Turbo Pascal", TextTarget::TextTable, nullptr},
    {"optiondialog", "c6", u"Autoriser static  -St  : autoriser le mot clef static", TextTarget::TextTable, nullptr},
    {"optiondialog", "c7", u"Ansistring  -Sh  : string designe des ansistring au lieu de shortstrings", TextTarget::TextTable, nullptr},
    {"optiondialog", "gb4lib", u"Executable", TextTarget::TextTable, nullptr},
    {"optiondialog", "c8", u"Liaison statique  -XS  essayer de lier statiquement", TextTarget::TextTable, nullptr},
    {"optiondialog", "c9", u"Liaison dynamique  -XD essayer de lier dynamiquement", TextTarget::TextTable, nullptr},
    {"optiondialog", "c10", u"liaison smart -XX essayer le smart linking", TextTarget::TextTable, nullptr},
    {"optiondialog", "c10b", u"Défaut", TextTarget::TextTable, nullptr},
    {"optiondialog", "c22", u"Enlever les symboles de l'executable -Xs", TextTarget::TextTable, nullptr},
    {"optiondialog", "Tcde", u"Génération de code", TextTarget::TextTable, nullptr},
    {"optiondialog", "gb5lib", u"Vérifications", TextTarget::TextTable, nullptr},
    {"optiondialog", "c11", u"Range checking  -Cr", TextTarget::TextTable, nullptr},
    {"optiondialog", "c12", u"Stack checking  -Ct", TextTarget::TextTable, nullptr},
    {"optiondialog", "c13", u"I/O checking  -Ci", TextTarget::TextTable, nullptr},
    {"optiondialog", "c14", u"Integer overflow checking  -Co", TextTarget::TextTable, nullptr},
    {"optiondialog", "gb6lib", u"Optimisations", TextTarget::TextTable, nullptr},
    {"optiondialog", "r3", u"Optimisation 1  -O1", TextTarget::TextTable, nullptr},
    {"optiondialog", "r4", u"Optimisation 2  -O2", TextTarget::TextTable, nullptr},
    {"optiondialog", "gb7lib", u"Code", TextTarget::TextTable, nullptr},
    {"optiondialog", "r1", u"Privilégier la rapidité  -OG", TextTarget::TextTable, nullptr},
    {"optiondialog", "r2", u"Privilégier la taille  -Og", TextTarget::TextTable, nullptr},
    {"optiondialog", "tverblib", u"Options avancées", TextTarget::TextTable, nullptr},
    {"optiondialog", "gb8lib", u"Messages du compilateur", TextTarget::TextTable, nullptr},
    {"optiondialog", "c15", u"Messages d'erreur  -vw", TextTarget::TextTable, nullptr},
    {"optiondialog", "c16", u"Notes  -vn", TextTarget::TextTable, nullptr},
    {"optiondialog", "c17", u"Conseils  -vh", TextTarget::TextTable, nullptr},
    {"optiondialog", "c18", u"Infos générales  -vi", TextTarget::TextTable, nullptr},
    {"optiondialog", "c19", u"Infos executable -vx", TextTarget::TextTable, nullptr},
    {"optiondialog", "c20", u"Ne pas utiliser fpc.cfg  -n", TextTarget::TextTable, nullptr},
};

inline constexpr std::size_t LanguageReadCount = std::size(LanguageDefaults);

constexpr std::size_t countLanguageTexts(bool inTextTable)
{
    std::size_t count = 0;
    for (const LanguageText& text : LanguageDefaults)
        if ((text.target == TextTarget::TextTable) == inTextTable)
            ++count;
    return count;
}

inline constexpr std::size_t TextTableSize = countLanguageTexts(true);
inline constexpr std::size_t MainWindowTextCount = countLanguageTexts(false);

static_assert(LanguageReadCount == 146, "145 keys, one of them read twice");
static_assert(TextTableSize == 86);
static_assert(MainWindowTextCount == 60);
