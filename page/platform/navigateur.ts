// The browser's own ways out, used when no host is present.

function octetsDepuisBase64(contenuBase64: string): Uint8Array<ArrayBuffer> {
  const binaire = atob(contenuBase64.replace(/\s+/g, ''));
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return octets;
}

export function telechargerBase64(nomFichier: string, contenuBase64: string): void {
  const url = URL.createObjectURL(new Blob([octetsDepuisBase64(contenuBase64)]));
  const lien = document.createElement('a');
  lien.href = url;
  lien.download = nomFichier;
  lien.rel = 'noopener';
  document.body.appendChild(lien);
  lien.click();
  lien.remove();
  // The download has started from the click; the address can go once the event loop has moved on.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export function ouvrirNouvelOnglet(url: string): void {
  window.open(url, '_blank', 'noopener');
}
