/** A single-colour icon of the application's set; decorative, its button carries the name. */
export function Icone({ nom, taille }: { nom: string; taille?: number }) {
  return (
    <img
      className="dorven-icon"
      src={`./icones/${nom}.svg`}
      alt=""
      width={taille ?? 20}
      height={taille ?? 20}
      style={taille ? { width: taille, height: taille } : undefined}
    />
  );
}
