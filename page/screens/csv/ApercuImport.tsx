// The preview of a CSV import, before anything is written: what was read, what will be stored, what will be
// replaced or could not be read, and what to do with rows whose reference is already in the list.
import { useMemo, useState } from 'react';
import type { DefinitionModule } from '../../definition';
import {
  champReference,
  planifierImport,
  type AnalyseImport,
  type ChoixDoublons,
} from '../../csv/analyse-import';
import {
  libelleBoutonImport,
  messageAutreModule,
  MESSAGE_WINDOWS_1252,
  SIGNALEMENTS_AFFICHES,
  texteSignalement,
} from '../../csv/messages-csv';
import { Dialogue } from '../module/formulaire/Dialogue';
import type { CsvModule } from './use-csv-module';

/** Rows of the file shown as they will be stored. */
const LIGNES_APERCU = 5;

const CHOIX: readonly { readonly valeur: ChoixDoublons; readonly libelle: string }[] = [
  { valeur: 'ignorer', libelle: 'Les ignorer' },
  { valeur: 'mettre-a-jour', libelle: 'Mettre à jour les fiches existantes' },
  { valeur: 'ajouter', libelle: 'Les ajouter quand même' },
];

const SEPARATEURS: Record<string, string> = { ';': 'point-virgule', ',': 'virgule', '\t': 'tabulation' };

function texte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

function Reste({ total }: { total: number }) {
  const reste = total - SIGNALEMENTS_AFFICHES;
  return reste > 0 ? <li>… et {reste} autre(s)</li> : null;
}

function Apercu({
  module,
  analyse,
  csv,
}: {
  module: DefinitionModule;
  analyse: AnalyseImport;
  csv: CsvModule;
}) {
  const [choix, setChoix] = useState<ChoixDoublons>('ignorer');
  const aEcrire = useMemo(
    () => planifierImport(module, analyse, choix).fiches.length,
    [module, analyse, choix],
  );
  const premieres = analyse.lignes.slice(0, LIGNES_APERCU);
  const champs = module.champs.filter((champ) => premieres.some((l) => texte(l.valeurs[champ.cle]) !== ''));
  const reference = module.champs.find((c) => c.cle === champReference(module));
  return (
    <div className="dorven-apercu-csv" data-testid="csv-apercu">
      <p data-testid="csv-apercu-resume">
        {analyse.lignes.length} ligne(s) de données, séparateur {SEPARATEURS[analyse.separateur]}.
      </p>
      {analyse.encodage === 'windows-1252' && (
        <p className="dorven-apercu-csv-note">{MESSAGE_WINDOWS_1252}</p>
      )}
      {analyse.autreModule && (
        <p className="dorven-apercu-csv-alerte" role="alert">
          {messageAutreModule(analyse.reconnues.length, module.champs.length)}
        </p>
      )}
      <p data-testid="csv-apercu-reconnues">
        <strong>Colonnes reconnues ({analyse.reconnues.length}) :</strong>{' '}
        {analyse.reconnues.map((c) => c.libelle).join(', ')}
      </p>
      {analyse.ignorees.length > 0 && (
        <p data-testid="csv-apercu-ignorees">
          <strong>Colonnes ignorées ({analyse.ignorees.length}) :</strong> {analyse.ignorees.join(', ')}
        </p>
      )}
      <h3>Premières lignes telles qu’elles seront enregistrées</h3>
      <div className="dorven-table-wrap">
        <table className="dorven-table" data-testid="csv-apercu-lignes">
          <thead>
            <tr>
              <th scope="col">Ligne</th>
              {champs.map((c) => (
                <th key={c.cle} scope="col">
                  {c.libelle}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {premieres.map((l) => (
              <tr key={l.numero}>
                <td className="num">{l.numero}</td>
                {champs.map((c) => (
                  <td key={c.cle}>{texte(l.valeurs[c.cle])}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {analyse.remplacees.length > 0 && (
        <>
          <h3>Valeurs remplacées ({analyse.remplacees.length})</h3>
          <ul data-testid="csv-apercu-remplacees">
            {analyse.remplacees.slice(0, SIGNALEMENTS_AFFICHES).map((r) => (
              <li key={`${r.ligne}-${r.colonne}`}>
                ligne {r.ligne}, « {r.colonne} » : « {r.texte} » → {texte(r.valeur)}
              </li>
            ))}
            <Reste total={analyse.remplacees.length} />
          </ul>
        </>
      )}
      {analyse.signalees.length > 0 && (
        <>
          <h3>Valeurs illisibles ({analyse.signalees.length})</h3>
          <ul data-testid="csv-apercu-illisibles">
            {analyse.signalees.slice(0, SIGNALEMENTS_AFFICHES).map((s) => (
              <li key={`${s.ligne}-${s.colonne}-${s.raison}`}>{texteSignalement(s)}</li>
            ))}
            <Reste total={analyse.signalees.length} />
          </ul>
        </>
      )}
      {analyse.doublons > 0 && (
        <fieldset className="dorven-apercu-csv-doublons">
          <legend>
            {analyse.doublons} ligne(s) portent une référence déjà présente
            {reference ? ` (« ${reference.libelle} »)` : ''} :
          </legend>
          {CHOIX.map((c) => (
            <label key={c.valeur}>
              <input
                type="radio"
                name="csv-doublons"
                checked={choix === c.valeur}
                onChange={() => setChoix(c.valeur)}
              />
              <span>{c.libelle}</span>
            </label>
          ))}
        </fieldset>
      )}
      <div className="dorven-modal-actions">
        <button type="button" className="dorven-btn" onClick={csv.annuler}>
          Annuler
        </button>
        <button
          type="button"
          className="dorven-btn primaire"
          disabled={aEcrire === 0}
          onClick={() => void csv.confirmer(choix)}
        >
          {libelleBoutonImport(aEcrire)}
        </button>
      </div>
    </div>
  );
}

/** The preview dialog of the module's CSV import, while a file waits for the user's decision. */
export function DialogueImportCsv({ module, csv }: { module: DefinitionModule; csv: CsvModule }) {
  if (!csv.apercu) return null;
  return (
    <Dialogue titre="Aperçu de l’import CSV" onEchap={csv.annuler}>
      <Apercu module={module} analyse={csv.apercu} csv={csv} />
    </Dialogue>
  );
}
