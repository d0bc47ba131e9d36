/** Shown above the header on every screen while training mode is on, for the owner and collaborators alike. */
export function BanniereFormation({ onQuitter }: { onQuitter(): void }) {
  return (
    <div className="dorven-banner-formation" role="status" data-testid="banniere-formation">
      <span>Mode formation — Données fictives isolées</span>
      <button type="button" onClick={onQuitter}>
        Revenir au mode opérationnel
      </button>
    </div>
  );
}
