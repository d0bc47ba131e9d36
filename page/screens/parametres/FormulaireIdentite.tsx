import type { FormEvent } from 'react';
import { libelleOptionPays, paysParCode, PAYS } from '../../engine/pays';
import { changerPays, type Structure } from '../../engine/structure';
import { Icone } from '../commun/Icone';
import { ListeLisible } from '../commun/ListeLisible';
import { ChampParametre } from './ChampParametre';

interface Props {
  readonly structure: Structure;
  /** Every keystroke: the identity in use changes at once, before it is stored. */
  onChange(structure: Structure): void;
  onEnregistrer(): void;
}

type ChampTexte = 'nomOrganisme' | 'villeSignature' | 'signataireFonction' | 'signataireNom';

/** The organisation identity printed on documents. An empty name is stored as typed. */
export function FormulaireIdentite({ structure, onChange, onEnregistrer }: Props) {
  const texte = (champ: ChampTexte, id: string) => (
    <input
      id={id}
      className="dorven-input"
      type="text"
      value={structure[champ]}
      onChange={(e) => onChange({ ...structure, [champ]: e.target.value })}
    />
  );
  const soumettre = (e: FormEvent) => {
    e.preventDefault();
    onEnregistrer();
  };

  return (
    <section
      id="parametres-identite"
      className="dorven-card dorven-parametres-section"
      aria-labelledby="parametres-identite-titre"
    >
      <h2 id="parametres-identite-titre" className="dorven-parametres-titre">
        Identité de votre entreprise et documents A4
      </h2>
      <form onSubmit={soumettre}>
        <div className="dorven-form-grid" data-agencement-adaptatif="1">
          <ChampParametre id="param-entreprise" libelle="Entreprise *" ratio={60} mobile="full">
            {texte('nomOrganisme', 'param-entreprise')}
          </ChampParametre>
          <ChampParametre id="param-pays" libelle="Pays & devise" ratio={40} mobile="full">
            <ListeLisible
              id="param-pays"
              texteChoisi={libelleOptionPays(paysParCode(structure.paysCode))}
              value={structure.paysCode}
              onChange={(e) => onChange(changerPays(structure, e.target.value))}
            >
              {PAYS.map((pays) => (
                <option key={pays.code} value={pays.code}>
                  {libelleOptionPays(pays)}
                </option>
              ))}
            </ListeLisible>
          </ChampParametre>
          <ChampParametre id="param-ville" libelle="Ville signature" ratio={34} mobile="half">
            {texte('villeSignature', 'param-ville')}
          </ChampParametre>
          <ChampParametre id="param-fonction" libelle="Fonction" ratio={33} mobile="half">
            {texte('signataireFonction', 'param-fonction')}
          </ChampParametre>
          <ChampParametre id="param-signataire" libelle="Signataire" ratio={33} mobile="half">
            {texte('signataireNom', 'param-signataire')}
          </ChampParametre>
          <ChampParametre id="param-mentions" libelle="Mentions en-tête A4" ratio={100} mobile="full">
            <textarea
              id="param-mentions"
              className="dorven-textarea"
              value={structure.mentionsDroite}
              onChange={(e) => onChange({ ...structure, mentionsDroite: e.target.value })}
            />
          </ChampParametre>
        </div>
        <div className="dorven-parametres-actions">
          <button type="submit" className="dorven-btn primaire">
            <Icone nom="check" />
            Enregistrer l'identité
          </button>
        </div>
      </form>
    </section>
  );
}
