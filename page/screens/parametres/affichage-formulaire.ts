// Form-display metrics: the field height and the gap under labels, per device class and per account, kept in
// local storage and applied as custom properties of the root element. Storage failures leave the defaults.

export interface MetriquesFormulaire {
  readonly hauteurChampPx: number;
  readonly espacementLibellePx: number;
}

export const CLE_AFFICHAGE = 'dorven-form-affichage';
export const CLE_AFFICHAGE_TELEPHONE = 'dorven-form-affichage-android';
export const VERSION_SCHEMA_AFFICHAGE = 2;

export const BORNES_HAUTEUR = { min: 40, max: 56 } as const;
export const BORNES_ECART = { min: 2, max: 16 } as const;

const DEFAUTS_ORDINATEUR: MetriquesFormulaire = { hauteurChampPx: 44, espacementLibellePx: 8 };
const DEFAUTS_TELEPHONE: MetriquesFormulaire = { hauteurChampPx: 40, espacementLibellePx: 2 };

export function defautsAffichage(telephone: boolean): MetriquesFormulaire {
  return telephone ? DEFAUTS_TELEPHONE : DEFAUTS_ORDINATEUR;
}

export function cleAffichage(telephone: boolean, idCompte?: string | null): string {
  const cle = telephone ? CLE_AFFICHAGE_TELEPHONE : CLE_AFFICHAGE;
  return idCompte ? `${cle}-${idCompte}` : cle;
}

function borner(valeur: unknown, defaut: number, bornes: { min: number; max: number }): number {
  const nombre = typeof valeur === 'number' && Number.isFinite(valeur) ? valeur : defaut;
  return Math.min(bornes.max, Math.max(bornes.min, nombre));
}

export function bornerMetriques(brut: unknown, telephone: boolean): MetriquesFormulaire {
  const defauts = defautsAffichage(telephone);
  const lu = typeof brut === 'object' && brut !== null ? (brut as Record<string, unknown>) : {};
  return {
    hauteurChampPx: borner(lu.hauteurChampPx, defauts.hauteurChampPx, BORNES_HAUTEUR),
    espacementLibellePx: borner(lu.espacementLibellePx, defauts.espacementLibellePx, BORNES_ECART),
  };
}

function stockageLocal(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function lireJson(stockage: Storage | null, cle: string): unknown {
  const texte = stockage?.getItem(cle);
  return texte == null ? null : JSON.parse(texte);
}

function ecrire(
  stockage: Storage | null,
  telephone: boolean,
  idCompte: string | null,
  metriques: MetriquesFormulaire,
  personnalise: boolean,
): void {
  const valeur = JSON.stringify({
    hauteurChampPx: metriques.hauteurChampPx,
    espacementLibellePx: metriques.espacementLibellePx,
    personnaliseParUtilisateur: personnalise,
    versionSchema: VERSION_SCHEMA_AFFICHAGE,
  });
  stockage?.setItem(cleAffichage(telephone, null), valeur);
  if (idCompte) stockage?.setItem(cleAffichage(telephone, idCompte), valeur);
}

function entreeStockee(stockage: Storage | null, telephone: boolean, idCompte: string | null): unknown {
  const propre = idCompte ? lireJson(stockage, cleAffichage(telephone, idCompte)) : null;
  return propre ?? lireJson(stockage, cleAffichage(telephone, null));
}

export interface OptionsAffichage {
  readonly telephone: boolean;
  readonly stockage?: Storage | null;
}

/**
 * The account's metrics, else the device's, else the defaults. A phone still holding the desktop defaults it
 * was never asked for (an older version stored them) is moved to the phone defaults.
 */
export function lireAffichageFormulaire(
  idCompte: string | null,
  options: OptionsAffichage,
): MetriquesFormulaire {
  const { telephone } = options;
  const stockage = options.stockage === undefined ? stockageLocal() : options.stockage;
  try {
    const brut = entreeStockee(stockage, telephone, idCompte);
    if (typeof brut !== 'object' || brut === null) return defautsAffichage(telephone);
    const lu = brut as Record<string, unknown>;
    if (
      telephone &&
      lu.personnaliseParUtilisateur !== true &&
      lu.hauteurChampPx === DEFAUTS_ORDINATEUR.hauteurChampPx &&
      lu.espacementLibellePx === DEFAUTS_ORDINATEUR.espacementLibellePx
    ) {
      ecrire(stockage, telephone, idCompte, DEFAUTS_TELEPHONE, false);
      return DEFAUTS_TELEPHONE;
    }
    return bornerMetriques(lu, telephone);
  } catch {
    return defautsAffichage(telephone);
  }
}

export interface OptionsApplication extends OptionsAffichage {
  readonly racine?: HTMLElement | null;
  /** Set when the user chose the values (true) or asked for the defaults (false); else kept as stored. */
  readonly personnalise?: boolean;
}

/** Clamps, sets the two custom properties, and stores under the device's key and the account's. */
export function appliquerAffichageFormulaire(
  metriques: MetriquesFormulaire,
  idCompte: string | null,
  options: OptionsApplication,
): MetriquesFormulaire {
  const { telephone } = options;
  const stockage = options.stockage === undefined ? stockageLocal() : options.stockage;
  const racine = options.racine === undefined ? globalThis.document?.documentElement : options.racine;
  const bornees = bornerMetriques(metriques, telephone);
  racine?.style.setProperty('--dorven-field-height', `${bornees.hauteurChampPx}px`);
  racine?.style.setProperty('--dorven-label-gap', `${bornees.espacementLibellePx}px`);
  try {
    let personnalise = options.personnalise;
    if (personnalise === undefined) {
      const stocke = entreeStockee(stockage, telephone, idCompte);
      personnalise =
        typeof stocke === 'object' &&
        stocke !== null &&
        (stocke as Record<string, unknown>).personnaliseParUtilisateur === true;
    }
    ecrire(stockage, telephone, idCompte, bornees, personnalise);
  } catch {
    // The metrics apply for this page's life; they are simply not remembered.
  }
  return bornees;
}
