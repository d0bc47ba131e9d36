// The browser's own ways out, used when no host is present.

function octetsDepuisBase64(contenuBase64: string): Uint8Array<ArrayBuffer> {
  const binaire = atob(contenuBase64.replace(/\s+/g, ''));
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return octets;
}

// The object address is released 1500 ms after the click, once the browser has taken the download.
export function telechargerBase64(nomFichier: string, contenuBase64: string, typeMime: string): void {
  telechargerFichier(nomFichier, new Blob([octetsDepuisBase64(contenuBase64)], { type: typeMime }));
}

/** A file already made, by a worker for instance: nothing left to decode on the page's thread. */
export function telechargerFichier(nomFichier: string, fichier: Blob): void {
  const url = URL.createObjectURL(fichier);
  const lien = document.createElement('a');
  lien.href = url;
  lien.download = nomFichier;
  lien.rel = 'noopener';
  document.body.appendChild(lien);
  lien.click();
  lien.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1500);
}

export function ouvrirNouvelOnglet(url: string): void {
  window.open(url, '_blank', 'noopener');
}
