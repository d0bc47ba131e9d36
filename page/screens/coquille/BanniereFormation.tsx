/** Shown above the header on every screen while training mode is on. */
export function BanniereFormation({ memoire = false, onQuitter }: { memoire?: boolean; onQuitter(): void }) {
  return (
    <div className="dorven-banner-formation" role="status" data-testid="banniere-formation">
      <span>
        {memoire
          ? "Mode formation — Données fictives gardées en mémoire le temps de la visite, jamais envoyées à l'appareil maître"
          : 'Mode formation — Données fictives isolées'}
      </span>
      <button type="button" onClick={onQuitter}>
        Revenir au mode opérationnel
      </button>
    </div>
  );
}
