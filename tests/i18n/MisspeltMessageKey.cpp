// Compiled only by the test i18n_misspelt_message_key, which passes when the
// compiler refuses this file because of the misspelt key below.
#include "i18n/TextTable.h"

QString misspeltMessage(const TextTable& texts)
{
    return texts.value({"erreur", "texte_non_trouvee"});
}
