// The print rendering of a description: one self-contained HTML page that the web view prints. It repeats the
// table head on every printed page and lets the browser break the pages.
import { REMPLISSAGE_DENSITE, type AlignementEffectif } from '../engine/alignement-table';
import { capacitesColonnes, celluleCoupee, largeursPourcent } from './colonnes-tableau';
import {
  alignementCorps,
  alignementEntete,
  COULEURS,
  densiteDe,
  fonctionSignataire,
  ligneSignataire,
  lignesMentions,
  orientationDe,
  PARAMETRES_PAGE,
  SIGNATURE_IMPORTEE,
  SIGNATURE_MANUSCRITE,
  titreMajuscules,
  villeSignature,
  visuelsDessines,
  type DescriptionDocument,
} from './modele';

/** Escapes & < > and the double quote; image data URLs are inserted unchanged. */
export function echapperHtml(texte: string): string {
  return texte.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/** Data URLs of images only: anything else would let a stored value leave the attribute. */
function sourceImage(url: string): string {
  return /^data:image\/[a-z0-9.+-]+;base64,[A-Za-z0-9+/=\s]*$/i.test(url) ? url : '';
}

/** A cell's text with the PDF's break opportunities; a value that reads as one unit stays on one line. */
function cellule(balise: 'th' | 'td', texte: string, capacite: number, style: string, gras = false): string {
  const { texte: coupe, insecable } = celluleCoupee(texte, capacite);
  const contenu = gras ? `<strong>${echapperHtml(coupe)}</strong>` : echapperHtml(coupe);
  return `<${balise}${insecable ? ' class="insecable"' : ''} style="${style}">${contenu}</${balise}>`;
}

function styleCellule(h: string, alignement: AlignementEffectif | undefined, remplissage: string): string {
  const pad = alignement ? REMPLISSAGE_DENSITE[alignement.pad] : remplissage;
  return `text-align:${h};vertical-align:${alignement?.v ?? 'middle'};padding:${pad}`;
}

function feuilleStyle(description: DescriptionDocument): string {
  const orientation = orientationDe(description);
  const p = PARAMETRES_PAGE[orientation];
  const c = COULEURS;
  return `@page{size:A4 ${orientation};margin:${p.margeCssMm}mm}
body{font-family:Inter,Arial,sans-serif;color:${c.encre};background:#fff;margin:0;padding:0;-webkit-print-color-adjust:exact;print-color-adjust:exact}
.band{height:5px;background:linear-gradient(90deg,${c.marine} 0%,${c.marine} 74%,${c.or} 74%,${c.or} 100%);margin-bottom:10px}
.hdr{display:grid;grid-template-columns:1fr auto 1fr;gap:14px;align-items:center;padding-bottom:12px;border-bottom:2px solid ${c.marine};margin-bottom:16px}
.org{font-weight:800;color:${c.marine};font-size:15px}
.logo{max-height:54px;max-width:110px;object-fit:contain}
.meta{text-align:right;font-size:11.5px;color:${c.meta};white-space:pre-line}
h1{text-align:center;font-size:16px;text-transform:uppercase;margin:0 0 14px}
table{width:100%;border-collapse:collapse;border:1pt solid ${c.attenueClair};font-size:${orientation === 'landscape' ? 11 : 12}px;table-layout:fixed}
thead{display:table-header-group}
tr{break-inside:avoid;page-break-inside:avoid}
th{background:${c.marine};color:#fff;border:0.75pt solid ${c.grilleEntete};overflow-wrap:anywhere;padding:6px 7px}
td{border:0.75pt solid ${c.grille};overflow-wrap:anywhere;padding:6px 7px}
.insecable{white-space:nowrap}
tbody tr:nth-child(even) td{background:${c.ombre}}
tbody tr.tot td{background:${c.totaux}}
.sign{margin-top:24px;margin-left:auto;width:270px;text-align:center;font-size:12px;break-inside:avoid;page-break-inside:avoid}
.fonction{font-weight:700;margin-top:4px}
.imgs{display:flex;justify-content:center;align-items:center;gap:12px;margin:8px 0}
.imgs .sig{max-height:66px;max-width:130px;object-fit:contain}
.imgs .cachet{max-height:76px;max-width:76px;object-fit:contain}
.importee{font-size:10px;color:${c.attenueClair};font-style:italic}
.manuscrit{font-size:11px;color:${c.attenueClair};margin:26px 0 34px}
.signataire{font-weight:800;color:${c.marine};margin-top:6px}
.ftr{margin-top:20px;padding-top:8px;border-top:1px solid ${c.separateur};display:flex;justify-content:space-between;font-size:10.5px;color:${c.attenue}}`;
}

function blocSignature(description: DescriptionDocument): string {
  const { structure } = description;
  const { signature, cachet } = visuelsDessines(structure);
  const morceaux = [
    `<div>Fait à ${echapperHtml(villeSignature(structure))}, le ${echapperHtml(description.dateDocument)}</div>`,
    `<div class="fonction">${echapperHtml(fonctionSignataire(structure))}</div>`,
  ];
  if (signature || cachet) {
    const images = [
      signature ? `<img class="sig" src="${sourceImage(signature)}" alt="Signature">` : '',
      cachet ? `<img class="cachet" src="${sourceImage(cachet)}" alt="Cachet">` : '',
    ].join('');
    morceaux.push(`<div class="imgs">${images}</div>`, `<div class="importee">${SIGNATURE_IMPORTEE}</div>`);
  } else {
    morceaux.push(`<div class="manuscrit">${SIGNATURE_MANUSCRITE}</div>`);
  }
  const signataire = ligneSignataire(structure);
  if (signataire !== '') morceaux.push(`<div class="signataire">${echapperHtml(signataire)}</div>`);
  return `<div class="sign">${morceaux.join('')}</div>`;
}

export function htmlImpression(description: DescriptionDocument): string {
  const orientation = orientationDe(description);
  const remplissage = REMPLISSAGE_DENSITE[densiteDe(description)];
  const { logo } = visuelsDessines(description.structure);
  const capacites = capacitesColonnes(description);
  // Fixed shares, as in the PDF: the browser's automatic layout would give long texts the width of others.
  const colonnes = largeursPourcent(description)
    .map((largeur) => `<col style="width:${largeur}">`)
    .join('');
  const entetes = description.entetes
    .map((texte, i) => {
      const style = styleCellule(
        alignementEntete(description, i),
        description.alignementsEntetes?.[i],
        remplissage,
      );
      return cellule('th', texte, capacites[i] ?? 1, style);
    })
    .join('');
  const corps = description.lignes
    .map((ligne, r) => {
      const cellules = ligne
        .map((texte, c) => {
          const style = styleCellule(
            alignementCorps(description, r, c),
            description.alignementsCellules?.[r]?.[c],
            remplissage,
          );
          return cellule('td', texte, capacites[c] ?? 1, style);
        })
        .join('');
      return `<tr>${cellules}</tr>`;
    })
    .join('');
  const totaux =
    description.ligneTotaux && description.ligneTotaux.length > 0
      ? `<tr class="tot">${description.ligneTotaux
          .map((texte, c) => {
            const style = styleCellule(description.alignements[c] ?? 'left', undefined, remplissage);
            return cellule('td', texte, capacites[c] ?? 1, style, true);
          })
          .join('')}</tr>`
      : '';
  const libelle = PARAMETRES_PAGE[orientation].libellePage;
  return `<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="UTF-8">
<title>${echapperHtml(description.titre)}</title>
<style>${feuilleStyle(description)}</style>
</head>
<body>
<div class="band"></div>
<div class="hdr"><div class="org">${echapperHtml(description.structure.nomOrganisme)}</div><div>${
    logo ? `<img class="logo" src="${sourceImage(logo)}" alt="Logo">` : ''
  }</div><div class="meta">${echapperHtml(lignesMentions(description).join('\n'))}</div></div>
<h1>${echapperHtml(titreMajuscules(description.titre))}</h1>
<table><colgroup>${colonnes}</colgroup><thead><tr>${entetes}</tr></thead><tbody>${corps}${totaux}</tbody></table>
${description.signable ? blocSignature(description) : ''}
<div class="ftr"><span></span><span>${libelle} · Page 1 / 1</span></div>
</body>
</html>`;
}
